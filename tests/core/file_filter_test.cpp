/*
 * Tests two string parsers: parseNameFilters, which splits "description|patterns|…" pairs into
 * file-dialog filters with ';'-separated patterns, and longHint, which takes a hint's text after
 * its first '|'.
 */
#include "core/config/hints.h"
#include "core/session/file_filter.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(FileFilter, SplitsDescriptionsAndPatterns) {
    const auto filters =
        parseNameFilters("GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*");
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0].description, "GameBoy roms (*.GB),(*.GBC)");
    EXPECT_EQ(filters[0].patterns, (QStringList{"*.GB", "*.GBC"}));
    EXPECT_EQ(filters[1].description, "All files (*.*)");
    EXPECT_EQ(filters[1].patterns, (QStringList{"*.*"}));
    // A description with no pattern part after it yields no filter.
    EXPECT_EQ(parseNameFilters("Dangling").size(), 0);
}

TEST(Hints, StatusBarShowsTheLongPart) {
    EXPECT_EQ(longHint("short|long text"), "long text");
    EXPECT_EQ(longHint("whole hint"), "whole hint");
    // Only the first '|' splits, so later ones stay in the long part.
    EXPECT_EQ(longHint("a|b|c"), "b|c");
    EXPECT_EQ(longHint(""), "");
}
