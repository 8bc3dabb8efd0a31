/*
 * Tests the shop module through its Android binding. Answers of the billing plug-in are imitated
 * by calling the binding's methods by name, and the outcome is read from the purchase event or the
 * log.
 */
#include "services/billing/Iap.h"

#include "base/TypeInfo.h"
#include "services/billing/AndroidBillingBinding.h"
#include "support/EngineTest.h"

namespace {

using Vexlo::Modules::Iap;
using Vexlo::Modules::IAPModule::AndroidBillingBinding;

// Finds the method in the binding's type information and invokes it with pointers to its
// arguments. The name must exist, as the search result is used unchecked.
void Receive(std::string_view method, std::string text) {
    AndroidBillingBinding& binding = *AndroidBillingBinding::Instance();
    void* const arguments[] = {&text};
    std::ranges::find(binding.Type().methods, method, &MethodInfo::name)->Invoke(binding.Address(), arguments);
}

TEST(Iap, DoesNothingBeforeItIsInitialised) {
    Iap::SetPayload({{"userId", "ana"}});
    Iap::UpdateSubscription();
    Iap::MarkAsPayingUser();
    Iap::UpdatePlayerId();
    EXPECT_FALSE(Iap::HasProduct("gems.bag"));
    EXPECT_EQ(Iap::GetItemPrice("gems.bag"), "");

    Iap::Initialize({"gems.bag"}, {});
    EXPECT_FALSE(Iap::IsPayingUser());
    EXPECT_THROW(Iap::Buy("gems.bag", "", 2), Error);
}

TEST(Iap, ReadsThePlugInsPurchasesAndDropsMalformedOnes) {
    Iap::Initialize({}, {});
    const Tracked listener;
    std::vector<Iap::Transaction> heard;
    Iap::PurchaseEvent.Add(&listener, [&](const Iap::Transaction& transaction) { heard.push_back(transaction); });

    // The first three messages are dropped: a field is missing, "perhaps" is no truth value, and
    // LOST is no known result. The other four are heard, whatever the case of their words.
    for (const char* text :
         {"p1;o1;t1;False;0", "p1;o1;t1;perhaps;0;SUCCESS", "p1;o1;t1;False;0;LOST", "p1;o1;t1;False;0;user_canceled",
          "p2;o2;t2;TRUE;-1999;SUCCESS", "p3;o3;t3;True;soon;FAILED", "p4;o4;t4;True;-9223372036854775807;SUCCESS"})
        Receive("onPurchaseFinished", text);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].error, Iap::TransactionError::Cancel);
    EXPECT_TRUE(heard[1].success);
    // -1999 milliseconds are cut to -1 second, one second before 1970.
    EXPECT_EQ(heard[1].subscriptionExpiration, DateTime(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(heard[2].errorMessage, "FAILED");
    // An unreadable expiry costs the date but not the message.
    EXPECT_EQ(heard[2].subscriptionExpiration, DateTime::MinValue());
    // A count of milliseconds outside the calendar costs the date, not the purchase.
    EXPECT_TRUE(heard[3].success);
    EXPECT_EQ(heard[3].subscriptionExpiration, DateTime::MinValue());
}

TEST(Iap, AMessageThatNobodyAwaitsIsNotRead) {
    // Too short to be valid, yet nothing is logged, because without initialisation the message is
    // not parsed.
    Receive("onPurchaseFinished", "p1;o1");
    Receive("onConsumeFinished", "p1");
    EXPECT_FALSE(WasLogged("malformed"));
}

} // namespace
