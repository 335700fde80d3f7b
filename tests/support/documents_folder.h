// Points the user's documents folder elsewhere while the object lives. On
// Linux HOME does it (see TempHome); Windows reads the folder from the
// user's shell folders in the registry, where the object writes it and
// puts back what was there.
#ifndef CLIP_TEST_DOCUMENTS_FOLDER_H
#define CLIP_TEST_DOCUMENTS_FOLDER_H

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

class ScopedDocumentsFolder {
 public:
  explicit ScopedDocumentsFolder(const std::filesystem::path& folder);
  ~ScopedDocumentsFolder();
  ScopedDocumentsFolder(const ScopedDocumentsFolder&) = delete;
  ScopedDocumentsFolder& operator=(const ScopedDocumentsFolder&) = delete;

 private:
  std::optional<std::wstring> saved_;
};

}  // namespace testsupport

#endif
