// The texts of the Japanese window, which its tests expect exactly. The
// tests choose their language with TLanguageScope (support/languagesetting.h)
// and find Japanese in an English text with support/scriptcheck.h.
#pragma once

#include <string>
#include <vector>

#include "support/languagesetting.h"
#include "support/scriptcheck.h"

namespace vellimor::test {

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
