#include "framework/calyx/persistence/BitString.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace calyx {
namespace {

TEST(BitString, SetBitGrowsAndEncodes) {
    BitString bits;
    EXPECT_FALSE(bits.IsBitSet(0));
    EXPECT_TRUE(bits.SetBit(9));
    EXPECT_EQ(bits.String(), "AAI=");  // bytes 0x00 0x02
    EXPECT_FALSE(bits.SetBit(9));
    EXPECT_TRUE(bits.IsBitSet(9));
    EXPECT_FALSE(bits.IsBitSet(8));
    EXPECT_FALSE(bits.IsBitSet(100));
    EXPECT_TRUE(bits.SetBit(0));
    EXPECT_EQ(bits.String(), "AQI=");  // old bytes kept
}

TEST(BitString, ReadsItsPersistedForm) {
    BitString bits;
    bits.SetString("AAI=");
    EXPECT_TRUE(bits.IsBitSet(9));
    EXPECT_TRUE(bits.SetBit(23));
    EXPECT_EQ(bits.String(), "AAKA");

    engine::LogCapture log;
    bits.SetString("%%%");
    EXPECT_FALSE(bits.IsBitSet(9));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "BitString"));
    EXPECT_TRUE(bits.SetBit(1));
    EXPECT_EQ(bits.String(), "Ag==");
}

}  // namespace
}  // namespace calyx
