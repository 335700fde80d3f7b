// ProgramState: what the application object makes and owns for one run,
// handed to the windows that use it: the task store and its manager, the
// record of downloads, the followed sources, this
// run's proxy, the face layout, the product configuration, the settings,
// the tools' check, the intake every request goes through and what runs
// unattended. Everything in it
// outlives the windows.
#ifndef APP_PROGRAM_STATE_H
#define APP_PROGRAM_STATE_H

class DomainConfig;
class DownloadArchive;
class Intake;
class DomainInterface;
class DomainOption;
class ProgramSettings;
class SessionProxy;
class Subscriptions;
class TaskManager;
class ToolCheck;
class Unattended;

struct ProgramState {
  DomainConfig& store;
  TaskManager& tasks;
  DownloadArchive& archive;
  Subscriptions& subscriptions;
  SessionProxy& proxy;
  DomainInterface& face;
  DomainOption& options;
  ToolCheck& tools;
  ProgramSettings& settings;
  Intake& intake;
  Unattended& unattended;
};

#endif
