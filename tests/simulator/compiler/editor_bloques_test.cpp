// Block statements: records and exact messages, one table row per case.
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/compiler/compile_fixture.h"

namespace kavrel {
namespace {

using test::Compilar;
using test::Err;

// One table row. Revisar compiles it as the second line of a fixed four-block program and compares
// both the record and the messages.
struct Caso {
  const char* bloque;                 // source line 2, block 2
  const char* registro;               // expected record after "2,2,"
  std::vector<std::string> mensajes;  // suffixes of the line-2 messages, in order
};

// Block 1 on line 1; the case on line 2; SALIDA is block 3 and FIN block 4.
void Revisar(const Caso& c) {
  SCOPED_TRACE(c.bloque);
  // Labels in a case resolve to block numbers, so SALIDA writes 3 and FIN writes 4, as in "
  // ADVANCE SALIDA" giving "ADVANCE,,3".
  auto r = Compilar(std::string(" GENERATE 1\n") + c.bloque + "\nSALIDA TERMINATE 1\nFIN TERMINATE 1\n");
  // Even a row with errors must still yield its own record. A case that loses a block or splits
  // into two fails here before the record is compared.
  ASSERT_EQ(r.bloques.size(), 4u);
  // Records start with the source line and the block number, both 2 for the case.
  EXPECT_EQ(r.bloques[1], std::string("2,2,") + c.registro);
  std::vector<std::string> esperados;
  // Err adds "Error en linea" and the line right-aligned in five columns. Because the whole error
  // list is compared, any message about another line also fails the row.
  for (const auto& m : c.mensajes) esperados.push_back(Err(2, m));
  // Both the count and the order of the messages matter.
  EXPECT_EQ(r.errores, esperados);
}

TEST(EditorBloques, AdvanceToExamine) {
  // Records are the block name, a slot field (E/GE/NU qualifiers, or a text as for ASSERT T,
  // CLOSE's P1 and TYPE) and then the operands. Names become negative ids, -1 then -2 in one
  // statement, as COUNT NU 1,CAJA,CAJB shows. An invalid operand becomes @error@ and the following
  // operands are still written. Surplus operands are dropped, so "ADVANCE 1,2,3" keeps 1,2.
  // Wording varies per block (trailing period, "no puede" versus "no debe", a " parametro: 1"
  // prefix), so each text must match exactly.
  const Caso casos[] = {
      {" ADVANCE 10,5", "ADVANCE,,10,5", {}},
      {" ADVANCE SALIDA", "ADVANCE,,3", {}},
      {" ADVANCE 5,XYZ", "ADVANCE,,5,@error@", {" -> El parámetro B no es válido"}},
      {" ADVANCE 1.2.3", "ADVANCE,,@error@", {" -> El parámetro A no es válido"}},
      {" ADVANCE ,5", "ADVANCE,,,5", {" -> El parámetro A no debe ser nulo"}},
      {" ADVANCE", "ADVANCE,", {" -> Faltan parámetros."}},
      {" ADVANCE 1,2,3", "ADVANCE,,1,2", {" -> Demasiados parámetros"}},
      {" ALTER E LOTE,ALL,PR,5,P1,3,FIN", "ALTER,E,-1,SNA_ALL,SNA_PR,5,SNA_P 1,3,4", {}},
      {" ALTER LOTE,2,PRIO,5", "ALTER,,-1,2,-1,5", {}},
      {" ALTER LOTE,1,PR", "ALTER,,-1,1,SNA_PR", {" -> Faltan parámetros"}},
      {" ASSEMBLE 2", "ASSEMBLE,,2", {}},
      {" ASSERT E P1,5", "ASSERT,E,SNA_P 1,5", {}},
      {" ASSERT T CLIENTE", "ASSERT,CLIENTE,", {}},
      {" ASSERT GE P1", "ASSERT,GE,SNA_P 1", {}},
      {" ASSERT E ,5", "ASSERT,E,,5", {" -> El parámetro A no debe ser nulo"}},
      {" ASSERT X P1,5", "ASSERT,@error,SNA_P 1,5", {" -> Operador relacional inválido"}},
      {" ASSIGN 3+,1", "ASSIGN_MAS,,3,1", {}},
      {" ASSIGN 3-,FN$DIST,DIST", "ASSIGN_MENOS,,3,SNA_FN -1,-1", {}},
      {" ASSIGN COSTO,X1", "ASSIGN,,-1,SNA_X 1", {}},
      {" ASSIGN +,1", "ASSIGN_MAS,,,1", {" -> El parámetro A no debe ser nulo"}},
      {" ASSIGN P1,1", "ASSIGN,,@error@,1", {" -> El parámetro A no es válido"}},
      {" ASSIGN 1", "ASSIGN,,1", {" -> Faltan parámetros"}},
      {" BUFFER", "BUFFER", {}},
      {" BUFFER 5", "BUFFER", {" -> Demasiados parámetros"}},
      {" CLOSE", "CLOSE,,1,", {}},
      {" CLOSE P1,2,FIN", "CLOSE,P1,2,4", {}},
      {" CLOSE X1", "CLOSE,X1,1,", {" -> El parámetro A debe corresponder a un parámetro de transacción"}},
      {" COUNT NU 1,CAJA,CAJB", "COUNT,NU,1,-1,-2", {}},
      {" COUNT SE 1,ALMACEN,5,3", "COUNT,SE,1,-1,5,3", {}},
      {" COUNT E 1,1,5,3,Q", "COUNT,E,1,1,5,3,SNA_Q", {}},
      {" COUNT MAX 1,COLA,FILA,,Q", "COUNT,MAX,1,-1,-2,,SNA_Q", {}},
      {" COUNT E 1,1,5,,Q", "COUNT,E,1,1,5,,SNA_Q", {" -> El parámetro D no debe ser nulo"}},
      {" COUNT E 1,1,5,3", "COUNT,E,1,1,5,3", {" -> El parámetro E no debe ser nulo"}},
      {" COUNT NU 1,2,3,,Q", "COUNT,NU,1,2,3,,@error@", {" -> El parámetro E no es válido"}},
      {" COUNT XX 1,2,3", "COUNT,XX,1,2,3", {" -> Operador lógico inválido"}},
      {" COUNT NU 1,2", "COUNT,NU,1,2", {" -> Faltan parámetros."}},
      {" DDECLOSE", "DDECLOSE", {}},
      {" DDEOPEN", "DDEOPEN,,", {" -> El parámetro A es obligatorio"}},
      {" DDEOPEN LIBRO", "DDEOPEN,LIBRO,", {" -> El parámetro A debe estar encerrado entre comillas dobles (\")"}},
      {" DDESEND CELDA,X1", "DDESEND,CELDA,SNA_X 1", {}},
      {" DDESEND CELDA,5", "DDESEND,CELDA,@error@", {" -> El parámetro B no es válido"}},
      {" DDESEND", "DDESEND,,",
       {" -> El parámetro A no puede ser nulo", " -> El parámetro B no puede ser nulo"}},
      {" DEPART COLA,2", "DEPART,,-1,2", {}},
      {" DEPART", "DEPART,", {" -> Faltan parámetros"}},
      {" ENTER ALMACEN", "ENTER,,-1", {}},
      {" ENTER ,2", "ENTER,,,2", {" parametro: 1 -> El parámetro A no debe ser nulo"}},
      {" EXAMINE LOTE,1,FIN", "EXAMINE,,-1,1,4", {}},
      {" EXAMINE ,1,FIN", "EXAMINE,,,1,4", {" parametro: 1 -> El parámetro no debe ser nulo"}},
      {" EXAMINE ,,FIN", "EXAMINE,,,,4", {" parametro: 1 -> El parámetro A no debe ser nulo"}},
      {" EXAMINE LOTE", "EXAMINE,,-1", {" -> Faltan parámetros"}},
  };
  // Rows run in order. A failure names its block text through the trace set in Revisar.
  for (const auto& c : casos) Revisar(c);
}

TEST(EditorBloques, FavailToMsgbox) {
  // GATE's qualifier must be one of the listed words. "GATE CAJA" is refused as "Operador lógico
  // inválido", yet the record still carries CAJA as -1. GENERATE needs either A or D, so ",,,1"
  // passes while ",5" fails. "INDEX 2" produces two messages in that order. MSGBOX keeps a quoted
  // text, quotes and inner comma included, in the slot field. "LINK ESPERA," counts its empty B as
  // missing.
  const Caso casos[] = {
      {" FAVAIL CAJA", "FAVAIL,,-1", {}},
      {" FUNAVAIL MAQ,CO,FIN,1,RE,SALIDA,CO", "FUNAVAIL,,-1,SNA_CO,4,1,SNA_RE,3,SNA_CO", {}},
      {" FUNAVAIL MAQ,RE,,1", "FUNAVAIL,,-1,SNA_RE,,1", {" -> El parámetro C no deber ser nulo."}},
      {" FUNAVAIL MAQ,CO,FIN,1,RE,,CO", "FUNAVAIL,,-1,SNA_CO,4,1,SNA_RE,,SNA_CO",
       {" -> El parámetro F no debe ser nulo"}},
      {" FUNAVAIL MAQ,,,1,,,RE", "FUNAVAIL,,-1,,,1,,,SNA_RE", {" -> El parámetro H no debe ser nulo."}},
      {" FUNAVAIL MAQ,XX", "FUNAVAIL,,-1,@error@", {" -> El parámetro B no es válido"}},
      {" FUNAVAIL ,CO", "FUNAVAIL,,,SNA_CO", {" parametro: 1 -> El parámetro A no debe ser nulo"}},
      {" GATE NU CAJA,SALIDA", "GATE,NU,-1,3", {}},
      {" GATE LS CAJA", "GATE,LS,-1", {}},
      {" GATE SNF ALMACEN", "GATE,SNF,-1", {}},
      {" GATE NM FIN", "GATE,NM,4", {}},
      {" GATE XX 1", "GATE,XX,1", {" -> Operador lógico inválido"}},
      {" GATE CAJA", "GATE,,-1", {" -> Operador lógico inválido"}},
      {" GATHER 3", "GATHER,,3", {}},
      {" GENERATE 10,FN$DIST,5,100,2", "GENERATE,,10,SNA_FN -1,5,100,2", {}},
      {" GENERATE ,,,1", "GENERATE,,,,,1", {}},
      {" GENERATE ,5", "GENERATE,,,5",
       {" -> Faltan parámetros. Generate debe tener Media ó Cantidad definido."}},
      {" GENERATE P1", "GENERATE,,@error@", {" -> El parámetro A no es válido"}},
      {" GENERATE 10,,,,PR", "GENERATE,,10,,,,@error@", {" -> El parámetro E no es válido"}},
      {" GENERATE", "GENERATE,", {" -> Faltan parámetros."}},
      {" GENERATE 1,2,3,4,5,6", "GENERATE,,1,2,3,4,5", {" -> Demasiados parámetros"}},
      {" INDEX 2,5", "INDEX,,2,5", {}},
      {" INDEX 2", "INDEX,,2", {" -> El parámetro B no debe ser nulo", " -> Faltan parámetros."}},
      {" INDEX ,5", "INDEX,,,5", {" parametro: 1 -> El parámetro A no debe ser nulo"}},
      {" JOIN LOTE", "JOIN,,-1", {}},
      {" JOIN LOTE,5", "JOIN,,-1,5", {}},
      {" LEAVE ALMACEN,2", "LEAVE,,-1,2", {}},
      {" LINK ESPERA,FIFO", "LINK,,-1,SNA_FIFO", {}},
      {" LINK ESPERA,P1,FIN", "LINK,,-1,SNA_P 1,4", {}},
      {" LINK ESPERA,", "LINK,,-1", {" -> Faltan parámetros."}},
      {" LOGIC S PUERTA", "LOGIC,S,-1", {}},
      {" LOGIC X PUERTA", "LOGIC,X,-1", {" -> Operador lógico de switch inválido"}},
      {" LOOP 1,SALIDA", "LOOP,,1,3", {}},
      {" LOOP", "LOOP,", {" -> Faltan parámetros."}},
      {" MARK", "MARK,", {}},
      {" MARK 2", "MARK,,2", {}},
      {" MARK ,", "MARK,,", {" -> El parámetro A no debe ser nulo"}},
      {" MATCH FIN", "MATCH,,4", {}},
      {" MSAVEVALUE TAB+,1,2,5", "MSAVEVALUE_MAS,,-1,1,2,5", {}},
      {" MSAVEVALUE 2-,P1,2,X1", "MSAVEVALUE_MENOS,,2,SNA_P 1,2,SNA_X 1", {}},
      {" MSAVEVALUE TAB,1,2", "MSAVEVALUE,,-1,1,2", {" -> Faltan parámetros."}},
      {" MSGBOX \"Hola, Mundo\"", "MSGBOX,\"Hola, Mundo\",", {}},
      {" MSGBOX X1", "MSGBOX,,SNA_X 1", {}},
      {" MSGBOX 5", "MSGBOX,,@error@", {" -> El parámetro A no es válido"}},
      {" MSGBOX ,", "MSGBOX,", {" -> El parámetro A es obligatorio"}},
  };
  for (const auto& c : casos) Revisar(c);
}

TEST(EditorBloques, OpenToWrite) {
  // OPEN strips the quotes of its file name and fills B with 1 and C with empty, as READ and CLOSE
  // do. "QUEUE A,B,C" gives both the bad-B and the too-many message. TEST accepts G but not GT or
  // MAX, and both of those put "@error" in the slot. A bare TERMINATE writes no trailing comma,
  // while "TERMINATE 1" writes ",,1". REMOVE turns the name NIVEL into -1.
  const Caso casos[] = {
      {" OPEN \"Datos.txt\"", "OPEN,Datos.txt,1,", {}},
      {" OPEN \"d.txt\",2,FIN", "OPEN,d.txt,2,4", {}},
      {" OPEN datos", "OPEN,@error@,1,", {" -> El parámetro A debe estar encerrado entre comillas dobles (\")"}},
      {" OPEN", "OPEN,,1,", {" -> El parámetro A no puede ser nulo"}},
      {" PREEMPT CAJA,PR,FIN,1,RE", "PREEMPT,,-1,SNA_PR,4,1,SNA_RE", {}},
      {" PREEMPT CAJA,,,,RE", "PREEMPT,,-1,,,,SNA_RE", {" -> El parámetro C no debe ser nulo si RE"}},
      {" PREEMPT CAJA,XX", "PREEMPT,,-1,@error@", {" -> El parámetro B no es válido"}},
      {" PRIORITY 5,BU", "PRIORITY,,5,SNA_BU", {}},
      {" PRIORITY 5,,", "PRIORITY,,5,SNA_BU", {}},
      {" PRIORITY 5,X", "PRIORITY,,5,@error@", {" -> El parámetro B no es válido"}},
      {" QUEUE COLA", "QUEUE,,-1", {}},
      {" QUEUE", "QUEUE,", {" -> Faltan parámetros."}},
      {" QUEUE A,B,C", "QUEUE,,-1,@error@", {" -> El parámetro B no es válido", " -> Demasiados parámetros"}},
      {" READ P2", "READ,P2,1,", {}},
      {" READ *3,2,FIN", "READ,*3,2,4", {}},
      {" READ X2", "READ,X2,1,", {" -> El parámetro A debe corresponder a un parámetro de transacción"}},
      {" READ", "READ,,1,", {" -> El parámetro A no puede ser nulo"}},
      {" RELEASE CAJA", "RELEASE,,-1", {}},
      {" REMOVE LOTE,ALL", "REMOVE,,-1,SNA_ALL", {}},
      {" REMOVE E LOTE,1,5,PR,3,FIN", "REMOVE,E,-1,1,5,SNA_PR,3,4", {}},
      {" REMOVE LOTE,1,,NIVEL", "REMOVE,,-1,1,,-1", {}},
      {" RETURN CAJA", "RETURN,,-1", {}},
      {" SAVAIL ALMACEN", "SAVAIL,,-1", {}},
      {" SAVEVALUE TOTAL+,5", "SAVEVALUE_MAS,,-1,5", {}},
      {" SAVEVALUE TOTAL-,5", "SAVEVALUE_MENOS,,-1,5", {}},
      {" SAVEVALUE 3,X1", "SAVEVALUE,,3,SNA_X 1", {}},
      {" SAVEVALUE TOTAL", "SAVEVALUE,,-1", {" -> Faltan parámetros."}},
      {" SCAN LOTE,PR,5,1,2,FIN", "SCAN,,-1,SNA_PR,5,1,2,4", {}},
      {" SCAN G LOTE,3,5,PR,2", "SCAN,G,-1,3,5,SNA_PR,2", {}},
      {" SCAN LOTE,1", "SCAN,,-1,1", {" -> Faltan parámetros."}},
      {" SEIZE CAJA", "SEIZE,,-1", {}},
      {" SELECT E 1,1,5,3,Q,FIN", "SELECT,E,1,1,5,3,SNA_Q,4", {}},
      {" SELECT NU 1,CAJA,CAJB,,,FIN", "SELECT,NU,1,-1,-2,,,4", {}},
      {" SELECT MIN 1,1,5", "SELECT,MIN,1,1,5", {" -> El parámetro E no debe ser nulo"}},
      {" SPLIT 2,FIN,3", "SPLIT,,2,4,3", {}},
      {" SUNAVAIL ALMACEN", "SUNAVAIL,,-1", {}},
      {" TABULATE TIEMPOS,2", "TABULATE,,-1,2", {}},
      {" TERMINATE", "TERMINATE", {}},
      {" TERMINATE 1", "TERMINATE,,1", {}},
      {" TEST G P1,5,SALIDA", "TEST,G,SNA_P 1,5,3", {}},
      {" TEST GT P1,5", "TEST,@error,SNA_P 1,5", {" -> Operador relacional inválido"}},
      {" TEST MAX P1,5", "TEST,@error,SNA_P 1,5", {" -> Operador relacional inválido"}},
      {" TEST E P1", "TEST,E,SNA_P 1", {" -> Faltan parámetros."}},
      {" TEST E ,5", "TEST,E,,5", {" -> El parámetro A no debe ser nulo"}},
  };
  for (const auto& c : casos) Revisar(c);
}

TEST(EditorBloques, TransferModes) {
  // A fractional TRANSFER A is stored in thousandths, so .3 becomes 300 and 0.999 becomes 999,
  // while an integer such as 250 is kept as it is. Mode words become SNA_ tokens, FN and P
  // becoming SNA_FNT and SNA_PT with the next name as -1. WRITE keeps its quotes, unlike OPEN, and
  // defaults B, C and D to 1, 0 and 0. D's ON writes 0 and OFF writes 1, as "P1,2,FIN,OFF" giving
  // 2,4,1 shows.
  const Caso casos[] = {
      {" TRANSFER .3,,SALIDA", "TRANSFER,,300,,3", {}},
      {" TRANSFER 0.999,SALIDA,FIN", "TRANSFER,,999,3,4", {}},
      {" TRANSFER 250,SALIDA,FIN", "TRANSFER,,250,3,4", {}},
      {" TRANSFER ,FIN", "TRANSFER,,,4", {}},
      {" TRANSFER X1,SALIDA,FIN", "TRANSFER,,SNA_X 1,3,4", {}},
      {" TRANSFER BOTH,SALIDA,FIN", "TRANSFER,,SNA_BOTH,3,4", {}},
      {" TRANSFER FN,DIST,3", "TRANSFER,,SNA_FNT,-1,3", {}},
      {" TRANSFER P,PASO,CAJA", "TRANSFER,,SNA_PT,-1,", {}},
      {" TRANSFER ALL,SALIDA,FIN,1", "TRANSFER,,SNA_ALL,3,4,1", {}},
      {" TRANSFER PICK,SALIDA,FIN,1", "TRANSFER,,SNA_PICK,3,4,1", {}},
      {" TRANSFER SBR,FIN,2", "TRANSFER,,SNA_SBR,4,2", {}},
      {" TRANSFER SIM,SALIDA,FIN", "TRANSFER,,SNA_SIM,3,4", {}},
      {" TRANSFER NADA,FIN", "TRANSFER,,@error@,4", {" -> Párametro inválido"}},
      {" TRANSFER ,NADA", "TRANSFER,,,@error@", {" -> El parámetro B no es válido"}},
      {" TRANSFER", "TRANSFER,", {" -> Faltan parámetros."}},
      {" TYPE CLIENTE", "TYPE,CLIENTE,", {}},
      {" TYPE", "TYPE,,", {" -> El parámetro A es obligatorio"}},
      {" UNLINK ESPERA,FIN,ALL", "UNLINK,,-1,4,SNA_ALL", {}},
      {" UNLINK E ESPERA,FIN,1,BACK,3,SALIDA", "UNLINK,E,-1,4,1,SNA_BACK,3,3", {}},
      {" UNLINK ESPERA,,ALL", "UNLINK,,-1,,SNA_ALL", {" -> El parámetro B no debe ser nulo"}},
      {" UNLINK ESPERA", "UNLINK,,-1", {" -> Faltan parámetros."}},
      {" WRITE \"Linea\",1,,ON", "WRITE,\"Linea\",1,0,0", {}},
      {" WRITE \"Linea\"", "WRITE,\"Linea\",1,0,0", {}},
      {" WRITE P1,2,FIN,OFF", "WRITE,,SNA_P 1,2,4,1", {}},
      {" WRITE 5", "WRITE,,@error@,1,0,0", {" -> El parámetro A no es válido"}},
      {" WRITE X1", "WRITE,,@error@,1,0,0",
       {" -> El parámetro A debe corresponder a un parámetro de transacción o una cadena encerrada entre comillas "
        "dobles(\")"}},
      {" WRITE \"A\",1,,TAL", "WRITE,\"A\",1,0,@error@",
       {" -> El parámetro D no es válido, los valores posibles son ON/OFF"}},
      {" WRITE", "WRITE,,,1,0,0", {" -> El parámetro A no puede ser nulo"}},
  };
  for (const auto& c : casos) Revisar(c);
}

// The engine holds constant operands in 32 bits: one beyond them is refused
// by name instead of running as the nearest value that fits.
TEST(EditorBloques, ConstantsJustInsideAndJustOutsideTheirFields) {
  // The fuera suffix is added for plain numeric constants. An SNA index out of range, such as
  // Q2147483648, gets the bare message instead.
  const std::string fuera = ": el número excede el rango de -2147483648 a 2147483647";
  // 2147483647 is accepted and 2147483648 refused. ADVANCE accepts 2147483647.9 as written and
  // -2147483648 in B. A 23-digit number fails with the same range message rather than wrapping.
  // TRANSFER's message starts with its own "Párametro inválido" before the suffix.
  const Caso casos[] = {
      {" GENERATE 2147483647", "GENERATE,,2147483647", {}},
      {" GENERATE 2147483648", "GENERATE,,@error@", {" -> El parámetro A no es válido" + fuera}},
      {" GENERATE 4000000000", "GENERATE,,@error@", {" -> El parámetro A no es válido" + fuera}},
      {" ADVANCE 2147483647.9,-2147483648", "ADVANCE,,2147483647.9,-2147483648", {}},
      {" ADVANCE 10,-2147483649", "ADVANCE,,10,@error@", {" -> El parámetro B no es válido" + fuera}},
      {" TERMINATE 99999999999999999999999", "TERMINATE,,@error@", {" -> El parámetro A no es válido" + fuera}},
      {" SEIZE 2147483647", "SEIZE,,2147483647", {}},
      {" SEIZE 2147483648", "SEIZE,,@error@", {" -> El parámetro A no es válido" + fuera}},
      {" ADVANCE Q2147483647", "ADVANCE,,SNA_Q 2147483647", {}},
      {" ADVANCE Q2147483648", "ADVANCE,,@error@", {" -> El parámetro A no es válido"}},
      {" TRANSFER 2147483647,SALIDA", "TRANSFER,,2147483647,3", {}},
      {" TRANSFER 2147483648,SALIDA", "TRANSFER,,@error@,3", {" -> Párametro inválido" + fuera}},
  };
  for (const Caso& c : casos) Revisar(c);
}

TEST(EditorBloques, DdeOpenWarnsAboutAMissingFileOnly) {
  // CMakeLists.txt is looked up from the working directory, so the test expects to run where that
  // file exists.
  auto r = Compilar(" GENERATE 1\n DDEOPEN \"/no/existe/libro.xls\"\n DDEOPEN \"CMakeLists.txt\"\n TERMINATE 1\n");
  EXPECT_TRUE(r.errores.empty());
  // The record keeps the file name without its quotes.
  EXPECT_EQ(r.bloques[1], "2,2,DDEOPEN,/no/existe/libro.xls,");
  // A missing file gives only a warning, headed "Advertencia" with the line right-aligned in five
  // columns. The existing file gives none.
  EXPECT_EQ(r.warnings,
            (std::vector<std::string>{"Advertencia    2 -> No se encontró el archivo \"/no/existe/libro.xls\""}));
}

TEST(EditorBloques, TerminateWithoutAOperandIsWarned) {
  auto sin = Compilar(" GENERATE 1\n TERMINATE\n");
  // The warning concerns the whole program, so it carries no line number, and it is not an error.
  EXPECT_EQ(sin.warnings, (std::vector<std::string>{"Advertencia -> No hay bloques TERMINATE con parámetro A"}));
  EXPECT_TRUE(sin.errores.empty());
  auto con = Compilar(" GENERATE 1\n TERMINATE ,\n");  // a null A counts as given
  EXPECT_TRUE(con.warnings.empty());
}

}  // namespace
}  // namespace kavrel
