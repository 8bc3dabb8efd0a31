#pragma once
#include "base/Described.h"
#include "base/Enum.h"
#include "base/OrderedMap.h"
#include "core/services/ModuleData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the ads mediation and the ad-network providers share: the ad types, the provider interfaces, the attributed
// provider that every waterfall is made of, and the ads configuration.

namespace Vexlo::Modules {

enum class AdType { Interstitial = 0, Video = 1, InterstitialCrosspromo = 2, VideoCrosspromo = 3, Banner = 4 };
ENUM_NAMES(AdType, Interstitial, Video, InterstitialCrosspromo, VideoCrosspromo, Banner)

enum class CacheState { CacheInProgress = 0, InvalidProvider = 1, AlreadyHasCache = 2 };
enum class BannerAdPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

/// A provider's placements, under the five keys of the waterfalls.
using PlacementsMap = std::map<std::string, std::vector<std::string>>;

class AttributedProvider;
using AttributedProviderPtr = std::shared_ptr<const AttributedProvider>;

class IProvider {
public:
    virtual ~IProvider() = default;
    virtual void Initialize(const PlacementsMap& allPlacements) = 0;
    virtual void UpdatePlacements(const PlacementsMap& allPlacements) = 0;
    virtual std::string Id() const = 0;
    virtual bool Initialized() const = 0;
    virtual void SetInitialized(bool initialized) = 0;
};

class IInterstitial {
public:
    virtual ~IInterstitial() = default;
    virtual void ShowInterstitial(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) = 0;
    virtual bool HasInterstitialAvailable(const AttributedProvider& attrProvider) = 0;
    virtual void CacheInterstitial(AttributedProviderPtr attrProvider) = 0;
};

class IVideo {
public:
    virtual ~IVideo() = default;
    virtual void ShowVideo(AttributedProviderPtr attrProvider, const std::string& analyticsLocation) = 0;
    virtual bool HasVideoAvailable(const AttributedProvider& attrProvider) = 0;
    virtual void CacheVideo(AttributedProviderPtr attrProvider) = 0;
};

class IBanner {
public:
    virtual ~IBanner() = default;
    virtual void ShowBanner(AttributedProviderPtr attrProvider, const std::string& analyticsLocation,
                            BannerAdPosition position, int width, int height) = 0;
    virtual void Close(const AttributedProvider& attrProvider) = 0;
};

class ICrosspromo {
public:
    virtual ~ICrosspromo() = default;
    virtual void SetCacheEventHandler(std::function<void()> handler) = 0;
};

struct AttributedProviderInfo {
    std::string Placement;
    AdType adType = AdType::Interstitial;
};

/// A provider bound to one placement and one ad type. Two made from the same configuration entry are equal.
class AttributedProvider {
public:
    AttributedProvider(IProvider* provider, std::string placement, AdType adType)
        : Provider(provider),
          providerInfo(std::make_unique<AttributedProviderInfo>(AttributedProviderInfo{std::move(placement), adType})) {
    }

    const std::string& Placement() const { return providerInfo->Placement; }
    AdType GetAdType() const { return providerInfo->adType; }
    const AttributedProviderInfo* ProviderInfo() const { return providerInfo.get(); }
    std::string ProviderId() const { return Provider ? Provider->Id() : std::string(); }
    std::string ToString() const;
    bool Equals(const AttributedProvider* other) const;
    bool operator==(const AttributedProvider& other) const { return Equals(&other); }
    size_t Hash() const;
    /// Logs what is missing.
    bool Valid() const;

    /// Not owned: the ads module's registry holds the providers for the whole run.
    IProvider* Provider;
    std::unique_ptr<AttributedProviderInfo> providerInfo;
};

/// Keys of maps whose keys are attributed providers: by value.
struct AttributedProviderKey {
    AttributedProviderPtr provider;
    bool operator==(const AttributedProviderKey& other) const { return provider->Equals(other.provider.get()); }
};
struct AttributedProviderHash {
    size_t operator()(const AttributedProviderKey& key) const { return key.provider->Hash(); }
};

struct NetworkProviders {
    DESCRIBED(NetworkProviders)
    /// Each entry's first key is a provider id, and its value the placement. The first entry is tried first.
    std::vector<OrderedMap<std::string, std::string>> videos, interstitials, banners;
};

struct ProviderPriorities {
    DESCRIBED(ProviderPriorities)
    std::vector<std::string> videos, interstitials;
};

/// The configuration of advertising; remote configuration overlays it under "VexloAds".
struct AdsConfig {
    DESCRIBED(AdsConfig)
    bool enable = true;
    int providerBlacklistTimeout = 600;
    bool bannersEnable = true;
    bool bannersShowForPayingUser = false;
    int64_t bannersCacheTimeout = 5;
    bool bannersAllowFirstSession = false;
    int64_t bannersReloadWait = 30;
    bool intersitialsEnable = true;
    bool intersitialsAllowFirstSession = true;
    bool intersitialsShowForPayingUser = false;
    int interstitialsMinIntervalSec = 2;
    int interstitialsMaxImpressionsPerSession = 5;
    int64_t interstitialsCacheTimeout = 3;
    bool crossPromoOpeningOneTimeAdEnable = false;
    std::string crossPromoOpeningOneTimeAdCurrentCampaign;
    bool videosEnable = true;
    bool videosAllowFirstSession = true;
    bool videosShowForPayingUser = false;
    int videosMaxImpressionsPerSession = 0;
    int64_t videosCacheTimeout = 5;
    ProviderPriorities providers, crosspromoProviders;
    NetworkProviders networks, crossPromoNetworks;
    std::map<std::string, std::map<std::string, std::string>> providersSetup;
};

namespace AdsModule {

/// The packaged configuration.
class AdsData final : public ModuleData {
    DESCRIBED(AdsData)

public:
    static const AdsConfig& Config();
    static const void* configObject() { return &Config(); }

private:
    AdsConfig _adsConfig;
};

} // namespace AdsModule

/// The base of the providers' own configuration assets.
class ProviderData : public ModuleData {
    DESCRIBED(ProviderData)

public:
    /// A non-empty setting of the ads configuration's `providersSetup` replaces `value`.
    static void LoadProviderConfig(const std::string& providerId, const std::string& configId, std::string& value);
};

} // namespace Vexlo::Modules
