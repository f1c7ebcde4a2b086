#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/message_dialog.h"
#include "desktop/logic/file_dialogs.h"
#include "logicEngine/Macro/macro_tester_run.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace kavrel {

class TCodeBox;

// The MIME type of a macro-instruction template dragged from the template
// list; the code editor takes drops of this type only.
inline constexpr const char* kTemplateMimeType = "application/x-kavrel-midrag";

// The test bench's code editor: a template dropped on it goes in as whole
// lines at the caret's line, which moves down with the lines after it.
class TMacroCodeEdit : public QPlainTextEdit {
 public:
  explicit TMacroCodeEdit(QWidget* parent) : QPlainTextEdit(parent) {}
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  // Selects the whole source line n (0-based).
  void selectLine(int n);
};

// The template list: each item carries a template's name, description and
// text; dragging one hands its text to the code editor.
class TTemplateList : public QListWidget {
 public:
  explicit TTemplateList(QWidget* parent);
  static constexpr int kDescriptionRole = Qt::UserRole;
  static constexpr int kTextRole = Qt::UserRole + 1;

 protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// "Tabla De Simbolos": every symbol of the built class code with its flags.
class TTablaDeSimbolos : public QDialog {
 public:
  explicit TTablaDeSimbolos(QWidget* parent);
  void fill(const std::vector<std::array<std::string, 11>>& rows);
  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_;
};

// "Edición y prueba de código de clase": MGPSS code written, built and tried
// with test values. Its rules are TMacroTesterRun's; the window shows them.
class TMacroTester : public QDialog {
  Q_OBJECT

 public:
  TMacroTester(const TMacroEnv& env, IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);
  ~TMacroTester() override;

  // Shows the window modally on `lines`; the editor's lines when the user
  // accepted valid code, none otherwise.
  std::optional<std::vector<std::string>> Codificar(const std::vector<std::string>& lines);
  // The first half of Codificar, for callers that show the window themselves.
  void setCode(const std::vector<std::string>& lines);
  std::vector<std::string> code() const;
  bool accepted() const { return aceptar_; }

  // The commands.
  bool compilarClase();  // "Crear Clase"
  void generar();
  void simbolos();
  void aceptar();
  void copiarTodo();

  TCodeBox& codeBox() const { return *codeBox_; }
  TMacroCodeEdit* editor() const { return editor_; }
  QTabWidget* pages() const { return pages_; }
  QTableWidget* propertiesList() const { return tables_[0]; }
  QTableWidget* inputList() const { return tables_[1]; }
  QTableWidget* outputList() const { return tables_[2]; }
  QListWidget* outputListBox() const { return outputListBox_; }
  QListWidget* inputListBox() const { return inputListBox_; }
  QListWidget* templates() const { return templates_; }
  QTabWidget* logBox() const { return logBox_; }
  QPlainTextEdit* log(int i) const { return logs_[i]; }
  QPlainTextEdit* execBox() const { return exec_; }
  QPlainTextEdit* nonExecBox() const { return nonExec_; }
  QLabel* statusPanel(int i) const { return status_[i]; }
  TTablaDeSimbolos* symbolWindow() const { return symbols_; }

  void done(int r) override;

 private:
  void fillTables();
  void takeTableValues();
  void refreshStatus();
  void showMessage(const std::string& text);

  TMacroTesterRun run_;
  IMessageDialog& dialog_;
  TMacroCodeEdit* editor_;
  TCodeBox* codeBox_;
  TTemplateList* templates_;
  QTabWidget* pages_;
  QTabWidget* logBox_;
  QPlainTextEdit* logs_[3];
  QTableWidget* tables_[3];
  QListWidget* inputListBox_;
  QListWidget* outputListBox_;
  QPlainTextEdit* exec_;
  QPlainTextEdit* nonExec_;
  QLabel* status_[3];
  TTablaDeSimbolos* symbols_ = nullptr;
  bool aceptar_ = false;
};

}  // namespace kavrel
