#!/usr/bin/env python3
"""Writes a settings file (zanbel.ini) with sample alarms, groups, history and notices.

The manual's screenshots are taken from a program folder that holds this file, so that every
window shows believable content. Times are placed relative to the moment the file is written.

usage: sample_settings.py OUTPUT [--scene normal|ring]
Prints the alarms' messages in the order of the alarm list, one "line<TAB>message" each.
  normal  alarms in the future, a few history lines and notices
  ring    as normal, plus an hourly alarm that came due while the clock was off: it rings at
          start-up and leaves the away mark
"""
import argparse
import datetime as dt
import struct

EPOCH = dt.datetime(1899, 12, 30)
FOREVER = dt.datetime(9998, 11, 30)
MAGIC = "Kuroba-Clock 973a AlarmData"

SUNDAY, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY = (1 << i for i in range(7))
ALL_WEEKS = 0xF80


def week(n):
    return 1 << (6 + n)


def day_value(t):
    return (t - EPOCH).total_seconds() / 86400.0


def duration(days=0, hours=0, minutes=0, months=0):
    return months * 512 + days + (hours * 60 + minutes) / 1440.0


def text(s):
    raw = s.encode("cp932")
    return struct.pack("<h", len(raw)) + raw


def record(ring, step=0.0, mask=0, end=None, bulletin=0.0, group=0, sound="", message=""):
    """The record's bytes, with its ring time and message for the listing order."""
    end_value = day_value(end) if end is not None else day_value(ring)
    raw = (struct.pack("<5di", day_value(ring), step, float(mask), end_value, bulletin, group) +
           text(sound) + text(message))
    return ring, message, raw


def next_weekday(start, weekday_number, hour, minute):
    """The first day from tomorrow on with this weekday (0 = Monday, as datetime counts)."""
    t = (start + dt.timedelta(days=1)).replace(hour=hour, minute=minute, second=0, microsecond=0)
    while t.weekday() != weekday_number:
        t += dt.timedelta(days=1)
    return t


def nth_tuesday_after(start, weeks, hour, minute):
    """The first 2nd or 4th (etc.) Tuesday after start."""
    t = (start + dt.timedelta(days=1)).replace(hour=hour, minute=minute, second=0, microsecond=0)
    while not (t.weekday() == 1 and (t.day - 1) // 7 + 1 in weeks):
        t += dt.timedelta(days=1)
    return t


WEEKDAYS = "月火水木金土日"


def long_date(t):
    ampm = "午前" if t.hour < 12 else "午後"
    hour = t.hour % 12
    return f"{t.year}年{t.month}月{t.day}日 {WEEKDAYS[t.weekday()]}曜日 {ampm}{hour}時{t.minute:02d}分"


def build(scene, now):
    today = now.replace(hour=0, minute=0, second=0, microsecond=0)
    tomorrow = today + dt.timedelta(days=1)
    groups = ["一般", "仕事", "家庭"]
    alarms = [
        record(tomorrow.replace(hour=7), step=duration(days=1), end=FOREVER, group=2,
               message="おはようございます。起きる時間です"),
        record(next_weekday(now, 0, 8, 30), step=430, mask=ALL_WEEKS | MONDAY | TUESDAY |
               WEDNESDAY | THURSDAY | FRIDAY, end=FOREVER, bulletin=duration(hours=2), group=1,
               message="朝会"),
        record(nth_tuesday_after(now, (2, 4), 7, 30), step=430, mask=week(2) | week(4) | TUESDAY,
               end=FOREVER, bulletin=duration(hours=12), group=2, message="燃えないごみの日"),
        record((today + dt.timedelta(days=4)).replace(hour=14, minute=30),
               bulletin=duration(days=1), group=0, message="歯医者の予約（15時）"),
        record((today + dt.timedelta(days=21)).replace(hour=10), step=duration(months=3),
               end=FOREVER, group=2, message="エアコンのフィルター掃除"),
        record(tomorrow.replace(hour=12), step=duration(days=1), end=FOREVER, group=0,
               message="#timesignal正午"),
        record(next_weekday(now, 4, 17, 0), step=duration(days=7), end=FOREVER, group=1,
               message="週報を提出する"),
    ]
    if scene == "ring":
        due = now.replace(second=0, microsecond=0) - dt.timedelta(hours=2, minutes=30)
        alarms.append(record(due, step=duration(hours=1), end=FOREVER, group=1,
                             message="ストレッチをして、少し休憩しましょう"))
    yesterday = today - dt.timedelta(days=1)
    history = [
        f"{long_date(yesterday.replace(hour=7))}  おはようございます。起きる時間です  ",
        f"{long_date(yesterday.replace(hour=10))}  資料を印刷する  ",
        f"{long_date(yesterday.replace(hour=15))}  ストレッチをして、少し休憩しましょう  ",
        "上記のアラームは留守中に3回鳴っています。",
        f"{long_date(today.replace(hour=7))}  おはようございます。起きる時間です  ",
    ]
    notices = [
        ("年末の大掃除の計画を立てる", today + dt.timedelta(days=7, hours=18)),
        ("歯医者の予約（15時）", today + dt.timedelta(days=4, hours=15)),
    ]

    out = bytearray()
    out += struct.pack("<h", 1) + text(MAGIC)
    out += struct.pack("<H", 0x8000)                     # 12-hour display, kept on top
    out += text("午前") + text("午後") + text("")
    out += struct.pack("<ff", 1500.0, 1200.0)              # window position in twips
    out += struct.pack("<iii", 0x00FF00, 0x000000, 0x3F3F3F)
    out += text("") + struct.pack("<d", 0.0) + struct.pack("<i", 0)
    out += struct.pack("<i", len(alarms)) + b"".join(raw for _, _, raw in alarms)
    # (no default alarm: start-up adds it with the sound beside the executable)
    out += struct.pack("<i", len(groups)) + b"".join(text(g) for g in groups)
    out += struct.pack("<h", len(history)) + b"".join(text(h) for h in history)
    out += struct.pack("<h", len(notices))
    for message, expiry in notices:
        out += text(message) + struct.pack("<d", day_value(expiry))
    order = [message for _, message in sorted((ring, message) for ring, message, _ in alarms)]
    return bytes(out), order


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--scene", choices=("normal", "ring"), default="normal")
    args = parser.parse_args()
    data, order = build(args.scene, dt.datetime.now())
    with open(args.output, "wb") as f:
        f.write(data)
    # The alarm list shows the alarms in ring-time order; the screenshot script finds lines here.
    for line, message in enumerate(order):
        print(f"{line}\t{message}")


if __name__ == "__main__":
    main()
