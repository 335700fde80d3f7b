// Installs yt-dlp into the folder it is given, from the release host of
// its environment, until the kill test kills it.
#include <wx/init.h>

#include "keeper/tool_keeper.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  wxInitializer wx;
  InstallRequest request;
  request.folder = argv[1];
  const InstallResult result = InstallYtdlp(request);
  return result.status == InstallStatus::kInstalled ? 0 : 1;
}
