// The texts of the window's tests in their languages: a look for Japanese
// script in a text, which no English text of the window may hold, and the
// texts of the Japanese window. The tests choose their language with
// TLanguageScope (support/languagesetting.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/languagesetting.h"

namespace vellimor::test {

// True when the UTF-8 text holds a character of the Japanese scripts or
// of the full-width forms and punctuation Japanese texts use: kana, CJK
// ideographs, CJK symbols and punctuation ("、", "。"), full-width letters
// and signs ("：", "（", "～").
inline bool HoldsJapanese(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
            (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
            (c >= 0x20000 && c <= 0x2FFFF))
            return true;
    }
    return false;
}

// Every text the Japanese window shows before a run, each as often as it
// shows: the tabs, the captions of the controls, the list's count, the
// titles and the filter of its dialogs and 全解除's question; the title
// (WindowCaption) is not among them.
inline std::vector<std::string> JapaneseWindowTexts() {
    return {
        "変換元の設定→変換開始",
        "変換先の設定",
        "変換ログ",
        "変換元ファイル一覧：",
        "0 Files",
        "追加(&A)",
        "解除(&R)",
        "全解除(&C)",
        "変換開始(&G)",
        "終了(&X)",
        "変換先：",
        "同じフォルダに作成",
        "指定フォルダに作成（同一ファイル名の後に~番号を付加）",
        "指定フォルダに作成（全ファイル名の先頭に番号_を付加）",
        "指定フォルダ：",
        "参照",
        "変換先に同一ファイル名があった場合",
        "上書き",
        "以前のファイルをBAKにする",
        "以前のファイルをBK1～BK5にする(BK1:直前、BK5:古)",
        "以前のファイルを移動先フォルダへ上書きコピー",
        "移動先フォルダ：",
        "参照",
        "変換ファイル選択",
        "Jw_cad図面ファイル(*.jww)",
        "変換先フォルダの指定",
        "移動先フォルダの指定",
        "変換元ファイル一覧を全て解除します。よろしいですか？",
    };
}

} // namespace vellimor::test
