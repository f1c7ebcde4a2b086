/*
 * Gives each macro test a Tmconfig loaded from kFixtureConfig, the SNA and enumeration tables
 * built from it, and a TMacroEnv built from all three. SetUp keeps a fixed order: init, Load from
 * a file, then Create on each table, because the tables read the lists that Load has just filled.
 */
#pragma once

// A small macro configuration written to a temporary file, with the SNA and
// enumeration tables built from it, for parameter and instruction tests.
// "paramRef" is "P$" and the operators are words so that a test sees which
// matching constant produced which text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/sna_table.h"

namespace kavrel::testing {

// Values are stored encoded: "%25" reads back as "%", "%24" as "$", "+" as a blank and "%0D%0A" as
// CRLF. So SEIZE becomes "%-15s SEIZE %s", and MULTI writes two output lines.
inline const char* kFixtureConfig = R"(<gmgpsscongif mgpssversion="t">
  <gpssblocks>
    <gpssblk bkname="SEIZE" bkvalue="%25-15s+SEIZE+%25s" />
    <gpssblk bkname="TWO" bkvalue="%25s+%25s" />
    <gpssblk bkname="THREE" bkvalue="%25s+%25s+%25s" />
    <gpssblk bkname="MULTI" bkvalue="%25s%0D%0A%25s%0D%0A" />
  </gpssblocks>
  <machingconsts>
    <mchconst mgpsskey="paramRef" gpssvalue="P%24" />
    <mchconst mgpsskey="%2B" gpssvalue="%5BMAS%5D" />
    <mchconst mgpsskey="-" gpssvalue="%5BMENOS%5D" />
    <mchconst mgpsskey="#" gpssvalue="%5BPOR%5D" />
    <mchconst mgpsskey="/" gpssvalue="%5BDIV%5D" />
    <mchconst mgpsskey="SQRT" gpssvalue="RAIZ" />
    <mchconst mgpsskey="COS" gpssvalue="COSENO" />
  </machingconsts>
  <listedvalues>
    <listed listedname="SiNo" listedval="1:Si|0:No" />
    <listed listedname="op_AddSub" listedval=":=|+:+|-:-" />
    <listed listedname="Quoted" listedval="'a|b':Con+barra|+x+:Espacios" />
  </listedvalues>
  <gpsssnas>
    <SNA mgpssprefix="Q" entity="Queue" snadescrip="Contenido+de+la+cola" gpssprefixstr="Q%24" gpssprefixint="Q" />
    <SNA mgpssprefix="QA" entity="Queue" snadescrip="Contenido+medio" gpssprefixstr="QA%24" gpssprefixint="QA" />
    <SNA mgpssprefix="F" entity="Facility" snadescrip="Facility+ocupada" gpssprefixstr="F%24" gpssprefixint="F" />
    <SNA mgpssprefix="AC1" entity="-" snadescrip="Reloj" gpssprefixstr="AC1" gpssprefixint="AC1" />
    <SNA mgpssprefix="X" entity="SaveValue" snadescrip="Savevalue" gpssprefixstr="X%24" gpssprefixint="X" />
  </gpsssnas>
</gmgpsscongif>
)";

class MacroFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file name carries the suite and test names, so tests running in separate processes do
    // not overwrite each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("kavrel_macro_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gmcfg");
    std::ofstream(path, std::ios::binary) << kFixtureConfig;
    mc.init();
    mc.Load(path.string());
    // Load has already read the file into the tables, so the file can be removed right away.
    std::filesystem::remove(path);
    snas.Create(mc.getsnasList());
    listed.Create(mc.getlistedvaluesList());
  }

  Tmconfig mc;
  TSNATable snas;
  TListedValues listed;
  // env is declared after mc, snas and listed, and members are initialized in declaration order,
  // so those three exist when env is built from them.
  TMacroEnv env{mc, snas, listed};
};

}  // namespace kavrel::testing
