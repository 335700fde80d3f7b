// The file a new task writes: output/name type suffix, made unique with a
// counter "(n)" after the type.
#ifndef DOWNLOAD_FILE_NAMING_H
#define DOWNLOAD_FILE_NAMING_H

#include <wx/string.h>

#include <set>

// The type with the counter text that makes output/name+type+suffix a path
// that is neither an existing file nor one of the taken paths (the files
// of tasks already in the list). The type is cleaned like a title first:
// a quality label comes from a page and must not add folders to the path.
wxString UniqueType(const wxString& output, const wxString& name,
                    const wxString& type, const wxString& suffix,
                    const std::set<wxString>& takenPaths);

#endif
