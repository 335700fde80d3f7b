// clip-host-manifests: the build's writer of host manifests, for the stage,
// the package and the Windows program.
//   clip-host-manifests chromium|firefox HOST_PATH OUTPUT_FILE
//   clip-host-manifests --system ROOT HOST_PATH
#include <wx/init.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "browser/browser_registration.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: clip-host-manifests chromium|firefox HOST_PATH FILE\n"
               "       clip-host-manifests --system ROOT HOST_PATH\n");
  return 2;
}

int WriteOne(const std::string& family, const std::string& hostPath,
             const std::string& file) {
  if (family != "chromium" && family != "firefox") return Usage();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << nativehost::HostManifest(family == "chromium"
                                      ? nativehost::BrowserFamily::kChromium
                                      : nativehost::BrowserFamily::kFirefox,
                                  hostPath);
  return out.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  if (argc != 4) return Usage();
  if (std::string(argv[1]) == "--system") {
    return nativehost::WriteSystemManifests(argv[2], argv[3]) ? 0 : 1;
  }
  return WriteOne(argv[1], argv[2], argv[3]);
}
