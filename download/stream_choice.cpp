#include "stream_choice.h"

TaskInfo TaskFromChoice(const StreamChoice& choice, const wxString& name,
                        const wxString& folder, const wxString& thumbnail) {
  TaskInfo task;
  task.name = name;
  task.url = choice.address;
  task.type = choice.type;
  task.suffix = choice.extension;
  task.output = folder;
  task.thumbnail = thumbnail;
  if (!choice.format.empty()) {
    task.page = choice.address;
    task.format = choice.format;
  }
  return task;
}
