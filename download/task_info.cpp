#include "task_info.h"

#include <cinttypes>
#include <random>

wxString NewTaskId() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return wxString::Format("%016" PRIx64, generator());
}
