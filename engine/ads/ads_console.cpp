/*
 * Answers the automation console's two ad commands by reading and driving the engine's AdPlayer.
 * Both work on live state: a query gathers what the player and its networks report at that moment
 * into one JSON object, and a dotted path then narrows that object step by step. The control
 * command either ends the playing ad through the player or looks a network up there and forces one
 * of its kinds.
 */
#include "engine/ads/ads_console.h"

#include <algorithm>

#include "engine/ads/ad_player.h"
#include "engine/data/console.h"

namespace mk::ads {

nlohmann::json adsState(Engine& engine) {
    AdPlayer& player = AdPlayer::of(engine);
    nlohmann::json out = nlohmann::json::object();
    for (SimulatedNetwork* n : player.networks()) out[n->name()] = n->state();
    // The key is present even when no ad plays, so asking for "showing" then answers null instead
    // of failing as an unknown field.
    if (const AdShow* s = player.current())
        out["showing"] = {{"network", s->network}, {"kind", kindName(s->kind)}, {"secondsLeft", player.secondsLeft()}};
    else
        out["showing"] = nullptr;
    out["plays"] = player.playCount();
    return out;
}

namespace {

Console::Outcome adctl(Console& c, const Console::Args& a) {
    static const char* usage = "usage: adctl NETWORK KIND ready|notready (NETWORK mobile|video, KIND "
                               "interstitial|rewarded), or adctl finish|skip|fail";
    AdPlayer& player = AdPlayer::of(c.engine());
    if (a.size() == 2) {
        AdOutcome outcome;
        if (a[1] == "finish") outcome = AdOutcome::Finished;
        else if (a[1] == "skip") outcome = AdOutcome::Skipped;
        else if (a[1] == "fail") outcome = AdOutcome::Failed;
        else return ConsoleReply::fail(usage);
        const AdShow* s = player.current();
        if (!s) return ConsoleReply::fail("adctl " + a[1] + ": no ad is showing");
        // Built before end() is called, because s points at the player's own record of the playing
        // ad, which is only offered while that ad plays.
        nlohmann::json ended = {{"network", s->network}, {"kind", kindName(s->kind)}, {"outcome", outcomeName(outcome)}};
        player.end(outcome);
        return ConsoleReply::of(ended);
    }
    // The command's own word is a[0], so "adctl mobile rewarded ready" arrives as four arguments
    // and "adctl skip" as two.
    if (a.size() != 4) return ConsoleReply::fail(usage);
    SimulatedNetwork* net = player.network(a[1]);
    if (!net) return ConsoleReply::fail("adctl: no network '" + a[1] + "' (mobile or video)");
    AdKind kind;
    if (!parseKind(a[2], kind)) return ConsoleReply::fail("adctl: no kind '" + a[2] + "' (interstitial or rewarded)");
    // Checked before force(), which would otherwise take any misspelt word as "notready".
    if (a[3] != "ready" && a[3] != "notready") return ConsoleReply::fail(usage);
    if (!net->force(kind, a[3] == "ready")) return ConsoleReply::fail("adctl: " + a[1] + " has no " + a[2] + " ads");
    return ConsoleReply::of(net->state()[a[2]]);
}

}  // namespace

void registerAdsConsole() {
    static bool done = false;
    if (done) return;
    done = true;
    Console::addCommand(
        "ads", [](Console& c, const Console::Args& a) -> Console::Outcome {
            nlohmann::json v = adsState(c.engine());
            if (a.size() == 1) return ConsoleReply::of(v);
            // A dotted path into the answer: "showing.kind", "video.rewarded.ready".
            std::string path = a[1];
            // Each pass takes one key. For "showing.kind" the first dot is at 7, giving "showing"
            // and start 8; no further dot clamps to the size, 12, giving "kind" and start 13,
            // which ends the loop. An empty path or a trailing dot yields an empty key, looked up
            // like any other.
            for (size_t start = 0; start <= path.size();) {
                const size_t dot = std::min(path.find('.', start), path.size());
                const std::string key = path.substr(start, dot - start);
                if (!v.is_object() || !v.contains(key))
                    return ConsoleReply::fail("ads: no '" + key + "' in '" + path + "' (try ads to see the fields)");
                // v[key] lives inside v, so it is copied out before v is overwritten.
                v = nlohmann::json(v[key]);
                start = dot + 1;
            }
            return ConsoleReply::of(v);
        },
        "ads [FIELD.FIELD...]", true);
    // The usage gives the word counts (1 to 3); adctl itself tells the two forms apart.
    Console::addCommand("adctl", adctl, "adctl NETWORK|finish|skip|fail [KIND] [ready|notready]");
}

}  // namespace mk::ads
