/*
 * Moves the block of settings between a file's magic and its records from file to struct, from
 * struct to state, and from state back to file. Reading and applying are separate steps joined by
 * SettingsHeader, whose empty optionals leave the matching settings in the state as they were. The
 * fields carry no names in the file, so reader and writer must keep the same order.
 */
#include "core/store/settings_header.h"

#include "core/base/kuroba.h"
#include "core/store/field_reader.h"
#include "core/store/field_writer.h"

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
    // Without the bit the file has no window block, and the next bytes already belong to the
    // record count.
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
        // The old format has four bytes here that no setting takes; they are passed over to keep
        // what follows in step.
        in.skip(4);
    }
    return h;
}

void ApplySettingsHeader(Kuroba& k, const SettingsHeader& h) {
    take(k.settings.OptionFlags, h.OptionFlags);
    take(k.settings.AmText, h.AmText);
    take(k.settings.PmText, h.PmText);
    take(k.settings.Hour24Text, h.Hour24Text);
    // Asks the file's own word, not the one in `k`, which keeps its earlier value when the file
    // held none.
    if (!h.OptionFlags || !HasOption(*h.OptionFlags, kOptionWindowBlock)) return;
    take(k.settings.WindowLeft, h.WindowLeft);
    take(k.settings.WindowTop, h.WindowTop);
    take(k.settings.TextColor, h.TextColor);
    take(k.settings.LabelBackColor, h.LabelBackColor);
    take(k.settings.WindowBackColor, h.WindowBackColor);
    // Compared after both takes, so a file cut between the two colours is judged by the pair the
    // state ends up with.
    if (k.settings.TextColor == k.settings.LabelBackColor) {
        k.settings.TextColor = kDefaultTextColor;
        k.settings.LabelBackColor = kDefaultLabelBackColor;
        k.settings.WindowBackColor = kDefaultWindowBackColor;
    }
    take(k.settings.SharedAlarmFile, h.SharedAlarmFile);
    take(k.settings.SharedDoneTime, h.SharedDoneTime);
    take(k.settings.BeepOnce, h.BeepOnce);
}

// Writes the window block whatever the option word says, so kOptionWindowBlock must already be set
// in `k`, as SettingsFileBytesToSave does; otherwise a reader would take the window position for
// the record count.
void WriteSettingsHeader(FieldWriter& out, const Kuroba& k) {
    out.write(k.settings.OptionFlags);
    WriteFileString(out, k.settings.AmText);
    WriteFileString(out, k.settings.PmText);
    WriteFileString(out, k.settings.Hour24Text);
    out.write(k.settings.WindowLeft);
    out.write(k.settings.WindowTop);
    out.write(k.settings.TextColor);
    out.write(k.settings.LabelBackColor);
    out.write(k.settings.WindowBackColor);
    WriteFileString(out, k.settings.SharedAlarmFile);
    out.write(k.settings.SharedDoneTime);
    out.write(k.settings.BeepOnce);
}
