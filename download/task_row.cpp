/*
 * Converts between a task with its status and the flat string array of a list row. FromFields and
 * ToFields index the array by the same enum, so a new field needs a line in both. The task's
 * options have no field: a row read from an array has the default ones.
 */
#include "task_row.h"

#include "progress_format.h"

namespace {

wxString FieldOf(const wxArrayString& fields, TaskRow::Field field) {
  return static_cast<size_t>(field) < fields.size() ? fields[field]
                                                    : wxString();
}

}  // namespace

wxString RestoredStatus(const wxString& process) {
  return IsStoredCompletion(process) ? wxS("Finished") : wxS("Pause");
}

TaskRow TaskRow::Restored(const TaskInfo& task) {
  return {task, RestoredStatus(task.process)};
}

TaskRow TaskRow::FromFields(const wxArrayString& fields) {
  TaskRow row;
  row.task.url = FieldOf(fields, kUrl);
  row.task.name = FieldOf(fields, kName);
  row.task.process = FieldOf(fields, kProcess);
  row.task.output = FieldOf(fields, kOutput);
  row.task.type = FieldOf(fields, kType);
  row.task.suffix = FieldOf(fields, kSuffix);
  row.status = FieldOf(fields, kStatus);
  row.task.thumbnail = FieldOf(fields, kThumbnail);
  row.task.page = FieldOf(fields, kPage);
  row.task.format = FieldOf(fields, kFormat);
  // An empty or absent id leaves the random one that TaskInfo gives itself, so the row has an id
  // in either case.
  if (const wxString id = FieldOf(fields, kId); !id.empty()) row.task.id = id;
  return row;
}

wxArrayString TaskRow::ToFields() const {
  wxArrayString fields;
  // The array gets its full length first, because the assignments below index into it.
  fields.resize(kFieldCount);
  fields[kUrl] = task.url;
  fields[kName] = task.name;
  fields[kProcess] = task.process;
  fields[kOutput] = task.output;
  fields[kType] = task.type;
  fields[kSuffix] = task.suffix;
  fields[kStatus] = status;
  fields[kThumbnail] = task.thumbnail;
  fields[kPage] = task.page;
  fields[kFormat] = task.format;
  fields[kId] = task.id;
  return fields;
}
