/*
 * Shows the purchase message in capitals, with or without the loading indicator, and can schedule
 * its own closing; each call replaces the text of the one before.
 */
#include "store/IapProcessing.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "engine/ui/Label.h"

DESCRIBE(IapProcessing, FIELDS(_purchaseMessage, _loadingIndicator), OPTIONAL(_processingLabel))

void IapProcessing::ShowIapMessage(const std::string& message, bool closeAfter, bool showLoading) {
    constexpr float secondsShown = 1;
    GetObject().SetActive(true);
    _loadingIndicator->SetActive(showLoading);
    _purchaseMessage->SetText(Text::ToUpper(message));
    if (closeAfter) CallAfter(secondsShown, &IapProcessing::CloseMessage);
}
