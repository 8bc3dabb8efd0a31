#include "store/CurrencyPopup.h"

#include "base/Fields.h"
#include "base/NotBuilt.h"

DESCRIBE(CurrencyPopup)

void CurrencyPopup::Setup(StorePackData::PackCategory, int) {
    NOT_BUILT("CurrencyPopup::Setup");
}
