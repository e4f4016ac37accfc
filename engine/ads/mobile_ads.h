#pragma once
/// The mobile ads network as the game uses it: banners, interstitials and one shared
/// rewarded-video object, each reporting through events.
///
/// Threads: every call is made on the main thread. The network fires its events on a callback
/// thread of its own; handlers (see AdEvent) must hand game work to the main thread. A real
/// network's adapter implements these classes; SimulatedMobileAds is the local stand-in.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_event.h"

namespace mk::ads {

enum class Gender : uint8_t { Unknown, Male, Female };

/// Targeting information sent with every load. Built with AdRequest::Builder; not changed after.
class AdRequest {
public:
    class Builder;

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    Gender gender() const { return gender_; }
    struct Date {
        int year = 0, month = 0, day = 0;
    };
    Date birthday() const { return birthday_; }
    bool childDirected() const { return childDirected_; }
    const std::map<std::string, std::string>& extras() const { return extras_; }

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    Gender gender_ = Gender::Unknown;
    Date birthday_;
    bool childDirected_ = false;
    std::map<std::string, std::string> extras_;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(std::string id) { r_.testDevices_.push_back(std::move(id)); return *this; }
    Builder& AddKeyword(std::string word) { r_.keywords_.push_back(std::move(word)); return *this; }
    Builder& SetGender(Gender g) { r_.gender_ = g; return *this; }
    /// Year, month 1..12, day 1..31; 0s: not set.
    Builder& SetBirthday(int year, int month, int day) { r_.birthday_ = {year, month, day}; return *this; }
    Builder& TagForChildDirectedTreatment(bool on) { r_.childDirected_ = on; return *this; }
    Builder& AddExtra(std::string key, std::string value) { r_.extras_[std::move(key)] = std::move(value); return *this; }
    AdRequest Build() const { return r_; }

private:
    AdRequest r_;
};

/// What a rewarded video pays, as the network reports it.
struct Reward {
    std::string type;
    double amount = 0;
};

/// A load failure's reason.
struct AdFailedToLoad {
    std::string message;
};

/// The five events interstitials and banners report.
struct AdViewEvents {
    AdEvent<> OnAdLoaded;
    AdEvent<AdFailedToLoad> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

/// A full-screen interstitial for one unit id. Loads once; after it was shown it is spent.
class InterstitialAd : public AdViewEvents {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    /// Releases the ad; calls after it do nothing.
    virtual void Destroy() = 0;
};

/// The one rewarded-video object of the app (RewardBasedVideoAd of the network).
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<AdFailedToLoad> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    /// Fires once the viewer has earned the reward.
    AdEvent<Reward> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
};

enum class AdSize : uint8_t { SmartBanner };
enum class AdPosition : uint8_t { Top, Bottom };

/// A banner strip.
class BannerView : public AdViewEvents {
public:
    virtual ~BannerView() = default;
    /// Fills and shows the banner.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Removes the banner; calls after it do nothing.
    virtual void Destroy() = 0;
};

/// The network itself.
class MobileAds {
public:
    virtual ~MobileAds() = default;
    virtual void Initialize(const std::string& appId) = 0;
    /// The shared rewarded-video object: the same one for the whole run.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
};

}  // namespace mk::ads
