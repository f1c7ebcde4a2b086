/*
 * Checks how a message dialog is laid out and how the headless dialog answers.
 * `layoutMessageDialog` takes a title, message, kind, set of buttons, default button, width and
 * message height. It returns the captions in a fixed order, each button's centre and result
 * number, the focus index, the height and whether an icon is shown. `THeadlessMessageDialog`
 * builds the same layout, answers with queued buttons or the default, keeps every layout it showed
 * and prints a text form to the given stream.
 */
#include "common/message_dialog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "common/error.h"
#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"

namespace kavrel {
namespace {

using B = DialogButton;

TEST(MessageDialogLayout, PlacesButtonsInFixedOrderWithCatalogueCaptions) {
  // Given out of order on purpose: placement follows the fixed button order.
  const auto layout = layoutMessageDialog("Advertencia", "m", DialogKind::Confirmation,
                                          B::Cancel | B::Yes | B::No, B::Yes, 400, 13);
  // A blank is put in front of the title.
  EXPECT_EQ(layout.title, " Advertencia");
  ASSERT_EQ(layout.buttons.size(), 3u);
  EXPECT_EQ(layout.buttons[0].caption, "Si");
  EXPECT_EQ(layout.buttons[1].caption, "No");
  EXPECT_EQ(layout.buttons[2].caption, "Cancelar");
  // Centres are spaced at width/(count+1): 400/4 = 100, giving 100, 200 and 300.
  EXPECT_EQ(layout.buttons[0].centreX, 100);
  EXPECT_EQ(layout.buttons[1].centreX, 200);
  EXPECT_EQ(layout.buttons[2].centreX, 300);
  // The result is the button's place in the fixed order plus one, so Cancel, fourth, answers 4.
  EXPECT_EQ(layout.buttons[2].result, 4);
  // The focus index counts within the laid-out buttons: Yes comes first here.
  EXPECT_EQ(layout.focusIndex, 0);
  EXPECT_TRUE(layout.hasIcon);
  EXPECT_EQ(layout.messageTop, 20);
}

TEST(MessageDialogLayout, EveryButtonAnswersItsNumberAndCaption) {
  DialogButtons all = 0;
  // Setting the bit of every value from 0 up to the count gives the full set of buttons.
  for (int i = 0; i < kDialogButtonCount; ++i) all |= buttonBit(static_cast<B>(i));
  const auto layout = layoutMessageDialog("c", "m", DialogKind::Information, all, B::Help, 1200, 0);
  const char* captions[] = {"Si", "No", "Aceptar", "Cancelar", "Abortar", "Reintentar",
                            "Ignorar", "Todo", "No a todo", "Si a todo", "Ayuda"};
  ASSERT_EQ(layout.buttons.size(), 11u);
  for (int i = 0; i < kDialogButtonCount; ++i) {
    EXPECT_EQ(layout.buttons[i].caption, captions[i]);
    EXPECT_EQ(layout.buttons[i].result, i + 1);
    // With all 11 buttons at width 1200 the spacing is 1200/12 = 100.
    EXPECT_EQ(layout.buttons[i].centreX, (i + 1) * 100);
  }
  // Help, the default, is last of the 11, so focus goes to index 10.
  EXPECT_EQ(layout.focusIndex, 10);
}

TEST(MessageDialogLayout, HeightRuleAndIconByKind) {
  // The height stays at 155 up to a message height of 45 and grows by one at 46, as the three
  // cases show.
  EXPECT_EQ(layoutMessageDialog("c", "m", DialogKind::Error, buttonBit(B::OK), B::OK, 400, 13).height, 155);
  EXPECT_EQ(layoutMessageDialog("c", "m", DialogKind::Error, buttonBit(B::OK), B::OK, 400, 45).height, 155);
  EXPECT_EQ(layoutMessageDialog("c", "m", DialogKind::Error, buttonBit(B::OK), B::OK, 400, 46).height, 156);
  // A kind outside the named ones is laid out with no icon.
  EXPECT_FALSE(layoutMessageDialog("c", "m", static_cast<DialogKind>(7), buttonBit(B::OK), B::OK, 400, 0)
                   .hasIcon);
}

TEST(MessageDialogLayout, DefaultOutsideTheSetRaises) {
  try {
    layoutMessageDialog("c", "m", DialogKind::Warning, buttonBit(B::OK), B::Yes, 400, 13);
    FAIL() << "no error";
  } catch (const Error& e) {
    // The text is the catalogue's EXCEPTION_DEFAULT_BUTTON_WRONG.
    EXPECT_STREQ(e.what(), "El boton predeterminado no esta disponible");
  }
}

TEST(HeadlessMessageDialog, AnswersQueuedButtonsEscapeOrTheDefault) {
  std::ostringstream out;
  THeadlessMessageDialog dlg(&out);
  const DialogButtons ync = B::Yes | B::No | B::Cancel;
  // Queued answers are taken in the order they were queued, one per dialog.
  dlg.answerNext(B::Cancel);
  dlg.answerNext(kDialogEscape);
  EXPECT_EQ(dlg.showGDlg(getMSG("DLG_WARNING"), getMSG("MODEL_NOT_SAVED"), DialogKind::Confirmation, ync,
                         B::Yes),
            4);
  // An escape answer comes back as `kDialogEscape`, not as a button number.
  EXPECT_EQ(dlg.showGDlg("c", "m", DialogKind::Confirmation, ync, B::No), kDialogEscape);
  // With the queue empty the default answers: No gives 2.
  EXPECT_EQ(dlg.showGDlg("c", "m", DialogKind::Confirmation, ync, B::No), 2);

  ASSERT_EQ(dlg.shown().size(), 3u);
  // The text holds two CRLF pairs, so three lines at 13 each give 39.
  EXPECT_EQ(THeadlessMessageDialog::messageHeight(getMSG("MODEL_NOT_SAVED")), 3 * 13);
  // 39 is within 45, so the height stays at 155.
  EXPECT_EQ(dlg.shown()[0].layout.height, 155);
  EXPECT_EQ(dlg.shown()[0].layout.focusIndex, 0);
  EXPECT_NE(out.str().find("[Advertencia] Si cierra"), std::string::npos) << out.str();
  // The default is marked with an asterisk, and the buttons print in the fixed order.
  EXPECT_NE(out.str().find("[Si*] [No] [Cancelar]"), std::string::npos) << out.str();
}

TEST(HeadlessMessageDialog, RefusesImpossibleAnswersAndWrongDefaults) {
  THeadlessMessageDialog dlg;
  dlg.answerNext(B::Retry);
  // An answer that is not among the buttons shown raises `std::invalid_argument`.
  EXPECT_THROW(dlg.showGDlg("c", "m", DialogKind::Error, buttonBit(B::OK), B::OK), std::invalid_argument);
  EXPECT_THROW(dlg.showGDlg("c", "m", DialogKind::Error, buttonBit(B::OK), B::Cancel), Error);
  // Neither refused call is kept among the shown dialogs.
  EXPECT_TRUE(dlg.shown().empty());
}

}  // namespace
}  // namespace kavrel
