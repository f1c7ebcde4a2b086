/*
 * Checks the message catalogue that `getMSG` reads. Keys are trimmed and upper-cased before
 * lookup, an unknown key raises `Error` naming the normalised key, and `messageKeys` lists
 * `kMessageCount` distinct keys from a fixed first key to a fixed last one. Some texts are pinned
 * byte for byte because callers join or display them as they are.
 */
#include "common/message_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {
namespace {

TEST(MessageCatalogue, LookupNormalisesTheKey) {
  // Blanks around the key and the case of its letters make no difference to the lookup.
  EXPECT_EQ(getMSG(" dlg_warning "), "Advertencia");
  EXPECT_EQ(getMSG("BUTTON_MBNOTOALL"), "No a todo");
  EXPECT_EQ(getMSG("button_mbYesToAll"), "Si a todo");
  EXPECT_EQ(getMSG("DLG_INFORMATION"), "Información");
}

TEST(MessageCatalogue, UnknownKeyRaisesWithTheNormalisedKey) {
  try {
    getMSG("  no_such_key ");
    FAIL() << "no error";
  } catch (const Error& e) {
    // The message shows the key as it was looked up: trimmed and upper-cased.
    EXPECT_STREQ(e.what(), "MENSAJE NO DEFINIDO!!! -> NO_SUCH_KEY");
  }
  EXPECT_THROW(getMSG(""), Error);
}

TEST(MessageCatalogue, HoldsEveryKeyOnceWithExactTexts) {
  const auto keys = messageKeys();
  ASSERT_EQ(keys.size(), kMessageCount);
  std::set<std::string> seen;
  // Keys are compared upper-cased, so two keys that differ only in case would count as a duplicate
  // here.
  for (auto k : keys) EXPECT_TRUE(seen.insert(upperCase(k)).second) << k;
  EXPECT_EQ(keys.front(), "DLG_SYSUSEDCLASS");
  EXPECT_EQ(keys.back(), "SIM_STOPPED_BY_USER");

  // Texts whose exact bytes matter to callers: line breaks, fragments with
  // blanks at their ends, the doubled blank of the adapted-load results.
  EXPECT_EQ(getMSG("MODEL_NOT_SAVED"),
            "Si cierra el modelo perderá todos los cambios realizados.\r\n\r\n¿Desea guardar los cambios?");
  // The blanks at both ends are part of the text, since callers join this fragment between other
  // values.
  EXPECT_EQ(getMSG("DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_L2G2"),
            " registra en la parte logica un modulo hijo con ID ");
  for (const char* key : {"OPEN_MODEL_LOAD_ADAPTED", "OPEN_MODULE_LOAD_ADAPTED"}) {
    const std::string text = getMSG(key);
    EXPECT_NE(text.find("estos  inconvenientes"), std::string::npos) << key;
    // Each text ends in ": ", so whatever the caller appends follows the colon.
    EXPECT_EQ(text.substr(text.size() - 2), ": ") << key;
  }
  EXPECT_EQ(getMSG("EXCEPTION_DEFAULT_BUTTON_WRONG"), "El boton predeterminado no esta disponible");
}

TEST(MessageCatalogue, JoinedMessageHeadsShareOneText) {
  for (const char* key :
       {"DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_L2G1", "DLG_REFRESH_MODULE_INPUT_WRONGID_L2G1",
        "DLG_REFRESH_MODULE_OUTPUT_WRONGID_L2G1", "DLG_REFRESH_CHILDS_CONSISTENCE_ERROR_G2L1"}) {
    // All four keys give one and the same text.
    EXPECT_EQ(getMSG(key), "El modulo padre con ID logico ") << key;
  }
}

}  // namespace
}  // namespace kavrel
