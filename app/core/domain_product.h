// DomainProduct: product facts that windows show, read from the product
// configuration.
#ifndef APP_CORE_DOMAIN_PRODUCT_H
#define APP_CORE_DOMAIN_PRODUCT_H

#include <wx/string.h>

class DomainProduct {
 public:
  virtual ~DomainProduct() = default;
  static wxString GetSupportPageUrl();
};

#endif
