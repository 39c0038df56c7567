#include "core/store/settings_header.h"

#include "core/store/field_reader.h"
#include "core/store/field_writer.h"
#include "core/base/kuroba.h"

namespace {

template <class T>
std::optional<T> field(FieldReader& in) {
    T value{};
    if (!in.read(value)) return std::nullopt;
    return value;
}

std::optional<QString> text(FieldReader& in) {
    QString value;
    if (!ReadFileString(in, value)) return std::nullopt;
    return value;
}

template <class T>
void take(T& target, const std::optional<T>& value) {
    if (value) target = *value;
}

}  // namespace

SettingsHeader ReadSettingsHeader(FieldReader& in, SettingsFormat format) {
    SettingsHeader h;
    h.OptionFlags = field<int16_t>(in);
    h.AmText = text(in);
    h.PmText = text(in);
    h.Hour24Text = text(in);
    if (!h.OptionFlags || !HasOption(*h.OptionFlags, kOptionWindowBlock)) return h;
    h.WindowLeft = field<float>(in);
    h.WindowTop = field<float>(in);
    h.TextColor = field<int32_t>(in);
    h.LabelBackColor = field<int32_t>(in);
    h.WindowBackColor = field<int32_t>(in);
    if (format == SettingsFormat::Current) {
        h.SharedAlarmFile = text(in);
        h.SharedDoneTime = field<double>(in);
        h.BeepOnce = field<int32_t>(in);
    } else {
        in.skip(4);
    }
    return h;
}

void ApplySettingsHeader(Kuroba& k, const SettingsHeader& h) {
    take(k.OptionFlags, h.OptionFlags);
    take(k.AmText, h.AmText);
    take(k.PmText, h.PmText);
    take(k.Hour24Text, h.Hour24Text);
    if (!h.OptionFlags || !HasOption(*h.OptionFlags, kOptionWindowBlock)) return;
    take(k.WindowLeft, h.WindowLeft);
    take(k.WindowTop, h.WindowTop);
    take(k.TextColor, h.TextColor);
    take(k.LabelBackColor, h.LabelBackColor);
    take(k.WindowBackColor, h.WindowBackColor);
    if (k.TextColor == k.LabelBackColor) {
        k.TextColor = kDefaultTextColor;
        k.LabelBackColor = kDefaultLabelBackColor;
        k.WindowBackColor = kDefaultWindowBackColor;
    }
    take(k.SharedAlarmFile, h.SharedAlarmFile);
    take(k.SharedDoneTime, h.SharedDoneTime);
    take(k.BeepOnce, h.BeepOnce);
}

void WriteSettingsHeader(FieldWriter& out, const Kuroba& k) {
    out.write(k.OptionFlags);
    WriteFileString(out, k.AmText);
    WriteFileString(out, k.PmText);
    WriteFileString(out, k.Hour24Text);
    out.write(k.WindowLeft);
    out.write(k.WindowTop);
    out.write(k.TextColor);
    out.write(k.LabelBackColor);
    out.write(k.WindowBackColor);
    WriteFileString(out, k.SharedAlarmFile);
    out.write(k.SharedDoneTime);
    out.write(k.BeepOnce);
}
