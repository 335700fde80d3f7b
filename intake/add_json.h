// An add as JSON, in a request between instances and in the file of
// pending adds: written with its address, folder and quality, and read
// back member by member (a member of another type counts as missing), its
// address checked as a typed one. Defined beside the request's other
// readers.
#ifndef INTAKE_ADD_JSON_H
#define INTAKE_ADD_JSON_H

#include <wx/string.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "intake/intake_request.h"

nlohmann::json AddToJson(const AddRequest& add);
// The add, or none with why not.
std::optional<AddRequest> AddFromJson(const nlohmann::json& object,
                                      wxString& problem);
// A string member, or "" when it is missing or no string.
wxString TextMember(const nlohmann::json& object, const char* name);

#endif
