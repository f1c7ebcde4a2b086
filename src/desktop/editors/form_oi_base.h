#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/logic/property_editors.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kavrel {

class IMessageDialog;
class TgpssModel;

// The shared body of the property editor dialogs: "Clase:", "Tipo:", the
// property's name and hint, the "&Valor:" box and "&Aceptar", "&Cancelar",
// "&Propiedad". Each dialog adds its own controls under the header; the
// value box always holds the value the dialog answers.
//
// Protocol: open() edits a module's property (accepted = written through the
// model facade as one undoable edit); openChained() opens another dialog for
// a part of the value being edited and answers its text, none when it was
// cancelled (the caller then leaves its value as it was). A refused value is
// shown through the message dialog and the dialog stays open. To drive a
// dialog without a modal loop (tests): load() a session, fill it, then
// accept() or reject(); setChainOpener() replaces the dialogs opened from it.
class TFormOIBase : public QDialog {
  Q_OBJECT

 public:
  using TChainOpener = std::function<std::optional<std::string>(TPropertyEditorKind kind, const std::string& value,
                                                                const std::string& entityClass)>;

  TFormOIBase(TPropertyEditorKind kind, IMessageDialog& dialog, QWidget* parent = nullptr);

  // Shows the property modally; whether the user accepted a value the model took.
  bool open(TgpssModel& model, int moduleID, const std::string& key);
  std::optional<std::string> openChained(TPropertyEditorKind kind, const std::string& value,
                                         const std::string& entityClass);

  // Fills the dialog from the session without showing it.
  void load(TPropertyEditorSession session);
  void setChainOpener(TChainOpener opener) { chainOpener_ = std::move(opener); }

  // The text answered once accepted.
  virtual std::string answer() const { return session_.value(); }
  QLineEdit* valueBox() const { return value_; }
  QString value() const;
  void setValue(const std::string& value);
  const TPropertyEditorSession& session() const { return session_; }
  IMessageDialog& messages() const { return dialog_; }

 public slots:
  void accept() override;
  // "&Propiedad": a property of the enclosing composed module as the value.
  void propertyAsked();

 protected:
  // Where a dialog puts its own controls.
  QVBoxLayout* body() const { return body_; }
  QPushButton* propertyButton() const { return property_; }
  // The dialog's own controls take the session's value.
  virtual void loaded() {}
  // Whether "&Propiedad" would throw away what a grid holds (asked first).
  virtual bool holdsGrid() const { return false; }
  // The text checked and written on accepting.
  virtual std::string acceptedText() const;
  // Asks a Yes/No question; true for Yes.
  bool confirm(const std::string& question, const char* captionKey);

 private:
  IMessageDialog& dialog_;
  TPropertyEditorSession session_;
  TChainOpener chainOpener_;
  QLabel* class_ = nullptr;
  QLabel* type_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* hint_ = nullptr;
  QLineEdit* value_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QPushButton* property_ = nullptr;
};

// The dialog of a kind (one class per family of kinds).
std::unique_ptr<TFormOIBase> makeFormOI(TPropertyEditorKind kind, IMessageDialog& dialog, QWidget* parent = nullptr);

}  // namespace kavrel
