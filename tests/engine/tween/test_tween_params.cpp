// The tween parameter table: keys of any case find one entry, a later value replaces an earlier
// one, and keys past the table's own room (more keys, or longer ones) work as the first do.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/tween_params.h"

using namespace mk;

TEST(TweenParams, KeysOfAnyCaseNumberAndLengthFindTheirValue) {
    TweenParams p;
    const std::string longKey = "a-key-longer-than-the-table-keeps-in-place";
    p.set("onCompleteTarget", 1).set("time", 0.5f).set(longKey, 7);
    for (int i = 0; i < 20; ++i) p.set("Key" + std::to_string(i), i);  // past the table's room
    p.set("ONCOMPLETETARGET", 2).set("key19", 190).set(std::string(longKey.size(), 'A'), 8);

    struct Case {
        std::string key;
        int value;
    };
    const Case cases[] = {{"oncompletetarget", 2}, {"OnCompleteTarget", 2},
                          {longKey, 7}, {"key0", 0}, {"KEY12", 12}, {"key19", 190},
                          {std::string(longKey.size(), 'a'), 8}};
    for (const Case& c : cases) {
        const Value* v = p.get(c.key);
        ASSERT_NE(v, nullptr) << c.key;
        EXPECT_EQ(v->toInt(), c.value) << c.key;
    }
    EXPECT_FLOAT_EQ(p.get("time")->toFloat(), 0.5f);
    EXPECT_EQ(p.get("TIME"), p.get("time"));
    EXPECT_EQ(p.get("key20"), nullptr);
    EXPECT_FALSE(p.has("oncomplete"));

    // A copy holds the same table.
    const TweenParams copy = p;
    EXPECT_EQ(copy.get("Key12")->toInt(), 12);
    EXPECT_EQ(copy.get(longKey)->toInt(), 7);
}
