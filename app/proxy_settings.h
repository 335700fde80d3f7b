// The proxy of the proxy dialog, through which every transfer goes.
#ifndef APP_PROXY_SETTINGS_H
#define APP_PROXY_SETTINGS_H

#include <wx/string.h>

// Kept in memory for one run, never written to a file.
struct ProxySettings {
  wxString host;
  wxString port;
  wxString user;
  wxString password;
};

#endif
