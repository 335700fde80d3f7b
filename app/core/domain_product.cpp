/*
 * Passes on theDomainOption's support page, or an empty text while that is null.
 */
#include "domain_product.h"

#include "domain_option.h"

wxString DomainProduct::GetSupportPageUrl() {
  return theDomainOption != nullptr ? theDomainOption->GetSupportPageUrl()
                                    : wxString();
}
