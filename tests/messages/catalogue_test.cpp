#include <gtest/gtest.h>

#include <set>

#include "messages/messages.h"

namespace vellimor {
namespace {

// The placeholders a text uses.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '{' && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}')
            found.insert(text.substr(i, 3));
    }
    return found;
}

TEST(Catalogue, EveryTextHasBothLanguagesWithTheSameArguments) {
    for (int i = 0; i < int(TMessage::Count); ++i) {
        SCOPED_TRACE(i);
        const std::string en = MessageIn(TLanguage::English, TMessage(i));
        const std::string ja = MessageIn(TLanguage::Japanese, TMessage(i));
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(ja.empty());
        EXPECT_NE(en, ja) << "a text left untranslated";
        EXPECT_EQ(Placeholders(en), Placeholders(ja));
    }
}

TEST(Catalogue, ArgumentsReplaceTheirPlaceholdersOnly) {
    EXPECT_EQ(MessageIn(TLanguage::English, TMessage::JwwtoolTrimSummary,
                        {"a{2}.jww", "3", "2", "1", "2"}),
              "a{2}.jww: 3 entities, 2 copies from block inserts, 1 deleted, 2 kept");
    // A missing argument leaves its placeholder to be seen.
    EXPECT_EQ(MessageIn(TLanguage::Japanese, TMessage::NeedsValue),
              "オプション '{1}' には値が必要です");
    SetLanguage(TLanguage::Japanese);
    EXPECT_EQ(Message(TMessage::TakesNoValue, {"--yes"}), "オプション '--yes' は値を取りません");
    SetLanguage(TLanguage::English);
    EXPECT_EQ(Message(TMessage::TakesNoValue, {"--yes"}), "option '--yes' takes no value");
}

TEST(Language, TheFirstLocaleVariableSetDecides) {
    struct Case {
        const char* All;
        const char* Messages;
        const char* Lang;
        TLanguage Expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, TLanguage::English},
        {nullptr, nullptr, "ja_JP.UTF-8", TLanguage::Japanese},
        {"C", nullptr, "ja_JP.UTF-8", TLanguage::English},
        {"", "ja_JP.eucJP", "en_US.UTF-8", TLanguage::Japanese},
        {"", "", "ja", TLanguage::Japanese},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", TLanguage::English},
        {nullptr, nullptr, "jv_ID", TLanguage::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.All, c.Messages, c.Lang), c.Expected)
            << (c.All ? c.All : "-") << " " << (c.Messages ? c.Messages : "-") << " "
            << (c.Lang ? c.Lang : "-");
}

} // namespace
} // namespace vellimor
