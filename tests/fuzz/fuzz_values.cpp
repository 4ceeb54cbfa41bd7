// Number masks and lenient reading on any input: every figure of a document passes here.
#include "framework/Values.h"

#include <QStringList>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList masks = {"-#.00", "#.0", "-#.0%", "#,##0", "0000", "-#.###", "#",
                                      "0.", "#.00;(#.00);zero", "$#,##0.00", "-#.0;-#.0;0", "0%"};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));

    // The text as a number, as a mask, and as a date.
    const double read = Val(text);
    (void)ValInt(text);
    (void)ParseDate(text);
    (void)DecodeBase64(text);
    (void)UndoubleQuotes(DoubleQuotes(text));
    for (const QString& m : masks) (void)Format(read, m);
    (void)Format(read, text);
    (void)Val(Str(read));
    // The text as typed: a whole figure is taken again as itself and reads as the text.
    (void)TypedVal(text);
    if (const std::optional<QString> whole = WholeFigure(text)) {
        if (WholeFigure(*whole) != whole || Val(*whole) != read) __builtin_trap();
        // A figure is the same figure where a percentage may be typed.
        if (WholeFigure(text, TypedAs::Percentage) != whole) __builtin_trap();
    }
    if (const std::optional<QString> percent = WholeFigure(text, TypedAs::Percentage))
        if (WholeFigure(*percent) != percent) __builtin_trap();

    // The raw bytes as doubles: NaN, infinities, the extremes of the range.
    for (size_t i = 0; i + sizeof(double) <= size && i < 128; i += sizeof(double)) {
        double v;
        std::memcpy(&v, data + i, sizeof v);
        for (const QString& m : masks) (void)Format(v, m);
        (void)Str(v);
    }
    return 0;
}
