/*
 * Creates the process-wide tables in the constructor and fills them in startUp. env_ refers to the
 * three tables and scFactory_ is built over env_, so these members are initialised in declaration
 * order and depend on it. startUp stops the sequence at any std::exception. An Error from loading
 * the class store is caught on its own and becomes a warning, and the model factory is created
 * only after the class store has loaded.
 */
#include "workspace/workspace.h"

#include <exception>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/message_dialog.h"

namespace kavrel {

TWorkspace::TWorkspace(TDataFiles files)
    : files_(std::move(files)),
      mc_(std::make_unique<Tmconfig>()),
      SNATable_(std::make_unique<TSNATable>()),
      ListedValues_(std::make_unique<TListedValues>()),
      env_{*mc_, *SNATable_, *ListedValues_},
      scFactory_(std::make_unique<TSystemClassFactory>(env_)) {}

TWorkspace::~TWorkspace() = default;

bool TWorkspace::startUp(IMessageDialog* dialog) {
  started_ = false;
  errorText_.clear();
  // Each run starts its messages with the notices, so every start-up repeats them.
  startUpMessages_ = notices_;
  try {
    // ORDER STARTUP
    configPath_ = configOverride_.empty() ? files_.find(kConfigFile).string() : configOverride_;
    mc_->init();
    mc_->Load(configPath_);
    SNATable_->Create(mc_->getsnasList());
    ListedValues_->Create(mc_->getlistedvaluesList());
    classesPath_ = classesOverride_.empty() ? files_.find(kClassesFile).string() : classesOverride_;
    try {
      scFactory_->loadSystemClassesFromFile(classesPath_);
    } catch (const Error& e) {
      startUpMessages_.push_back(e.what());
    }
    for (const auto& m : scFactory_->loadMessages()) startUpMessages_.push_back(m);
    sysModFactory_ = std::make_unique<TSystemModelFactory>(*scFactory_);
    started_ = true;
  } catch (const std::exception& e) {
    errorText_ = e.what();
    if (dialog) {
      dialog->showGDlg(getMSG("DLG_ERROR"), errorText_, DialogKind::Error, buttonBit(DialogButton::OK),
                       DialogButton::OK);
    }
  }
  // The warning is shown only after a successful start-up, with the messages joined by CR LF.
  if (dialog && started_ && !startUpMessages_.empty()) {
    std::string text;
    for (const auto& m : startUpMessages_) text += (text.empty() ? "" : "\r\n") + m;
    dialog->showGDlg(getMSG("DLG_WARNING"), text, DialogKind::Warning, buttonBit(DialogButton::OK),
                     DialogButton::OK);
  }
  return started_;
}

}  // namespace kavrel
