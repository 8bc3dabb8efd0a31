/*
 * Gives out one configured server address, resolved through the back-end folder on each call.
 */
#include "server/client/AddressProvider.h"

#include "base/Fields.h"
#include "platform/backend/BackendFolder.h"

DESCRIBE(AddressProvider, FIELDS(_connectTo, _production))

std::string AddressProvider::Address() const {
    return Platform::BackendFolder::Resolve(_production);
}
