/*
 * Finds a result code's Japanese message by a linear search of a fixed table, falling back to
 * "その他" for any code not listed.
 */
#include "display/direct_draw_errors.h"

#include <utility>

namespace display {

namespace {

constexpr std::pair<std::uint32_t, std::string_view> kTexts[] = {
    {0x80070057, "メソッドに渡された 1 つ以上のパラメータが不正である"},
    {0x8876005F, "プライマリ サーフェスの作成要求が既存のプライマリ サーフェスと一致していない。"},
    {0x88760064, "コールバック関数に渡された 1 つ以上の能力ビットが不正である。"},
    {0x88760082, "DirectDraw が、無効な DirectDraw オブジェクトのポインタを受け取った"},
    {0x88760091, "指定されたピクセル フォーマットが無効である"},
    {0x887600B4, "アルファアクセラレート ハードウェアが存在しないか利用できなかったため、要求された処理に失敗した"},
    {0x887600D4, "IDirectDraw7::SetCooperativeLevel メソッドを使用せずに作成関数が呼び出された"},
    {0x887600E1, "アプリケーションに対して排他モードが要求されたが、アプリケーションには排他モードがない"},
    {0x887600E6, "表示されるサーフェスをフリッピングできない"},
    {0x88760233, "ハードウェア専用 DirectDraw オブジェクトを作成できない。ドライバはハードウェアをサポートしない"},
    {0x88760235, "ソフトウェア エミュレーションが利用できない"},
    {0x8876024F, "ミップマップ能力を持つテクスチャ マッピング ハードウェアが存在しない、または利用できない"},
};

}  // namespace

std::string_view directDrawErrorText(std::int32_t result) {
    for (const auto& [code, text] : kTexts) {
        // Codes are written unsigned and cast to signed for the comparison, so 0x80070057 matches
        // kResultInvalidParams. kResultOutOfMemory has no entry and gets "その他".
        if (static_cast<std::int32_t>(code) == result) return text;
    }
    return "その他";
}

}  // namespace display
