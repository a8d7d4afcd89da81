#!/usr/bin/env python3
"""Writes the kit's SVG skin images as plain text.

Every image is a handful of simple shapes (lines, rectangles, circles and
short paths) on a 24 x 24 grid, drawn in the kit's own colours.  The normal
form of a pair (`_0`) is light grey and the hover form (`_1`) the kit's blue,
so the two are told apart at a glance and by a pixel test.

Run from anywhere: `python3 resources/tools/make-svg-skins.py`.  It rewrites
the files under resources/Skin/ and touches nothing else.
"""

import pathlib

SKIN = pathlib.Path(__file__).resolve().parent.parent / "Skin"

NORMAL = "#C8C8C8"
HOVER = "#1296DB"
PRESSED = "#0B6FA4"
DISABLED = "#6E6E6E"
EDIT = "#424242"
ACCENT = "#9D5CDE"
DANGER = "#E5484D"
OK = "#06B044"
PANEL = "#2E2D3B"


def svg(body, size=24):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 24 24">\n{body}</svg>\n'
    )


def line(x1, y1, x2, y2, c, w=2):
    return (f'  <line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{c}" '
            f'stroke-width="{w}" stroke-linecap="round"/>\n')


def rect(x, y, w, h, c, fill="none", sw=2, r=0):
    return (f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" '
            f'fill="{fill}" stroke="{c}" stroke-width="{sw}"/>\n')


def frect(x, y, w, h, c, r=0):
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{c}"/>\n'


def circle(cx, cy, r, c, fill="none", sw=2):
    return (f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" '
            f'stroke="{c}" stroke-width="{sw}"/>\n')


def fcircle(cx, cy, r, c):
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}"/>\n'


def path(d, c, fill="none", w=2):
    return (f'  <path d="{d}" fill="{fill}" stroke="{c}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def fpath(d, c):
    return f'  <path d="{d}" fill="{c}"/>\n'


# --- title bar -------------------------------------------------------------

def t_min(c):
    return line(6, 12, 18, 12, c)


def t_max(c):
    return rect(6, 6, 12, 12, c)


def t_restore(c):
    return rect(5, 9, 10, 10, c) + path("M9 9V5H19V15H15", c)


def t_close(c):
    return line(6, 6, 18, 18, c) + line(18, 6, 6, 18, c)


def t_menu(c):
    return line(5, 7, 19, 7, c) + line(5, 12, 19, 12, c) + line(5, 17, 19, 17, c)


def t_nav(c):
    return circle(12, 12, 8, c) + fpath("M12 6L15 13H9Z", c)


def t_new(c):
    return path("M6 3H14L18 7V21H6Z", c) + line(12, 10, 12, 17, c) + line(8.5, 13.5, 15.5, 13.5, c)


def t_new_template(c):
    return rect(4, 4, 7, 7, c) + rect(13, 4, 7, 7, c) + rect(4, 13, 7, 7, c) + \
        line(16.5, 13, 16.5, 20, c) + line(13, 16.5, 20, 16.5, c)


def t_open(c):
    return path("M3 7V19H19L21 10H7L5 19M3 7V5H9L11 7H17V10", c)


def t_save(c):
    return path("M5 4H16L20 8V20H5Z", c) + rect(8, 4, 7, 5, c) + rect(8, 13, 9, 7, c)


def gear(c):
    body = circle(12, 12, 3.5, c)
    spokes = [(12, 3, 12, 6), (12, 18, 12, 21), (3, 12, 6, 12), (18, 12, 21, 12),
              (5.6, 5.6, 7.8, 7.8), (16.2, 16.2, 18.4, 18.4), (5.6, 18.4, 7.8, 16.2),
              (16.2, 7.8, 18.4, 5.6)]
    for s in spokes:
        body += line(*s, c, 2.5)
    return body + circle(12, 12, 6.5, c)


def t_setting(c):
    return gear(c)


def t_settings_rec(c):
    return gear(c) + fcircle(19, 5, 3, DANGER)


def t_editor_rec(c):
    return path("M4 20L5 15L15 5L19 9L9 19Z", c) + line(13, 7, 17, 11, c) + fcircle(19, 19, 3, DANGER)


def t_template(c):
    return rect(4, 4, 7, 7, c) + rect(13, 4, 7, 7, c) + rect(4, 13, 7, 7, c) + rect(13, 13, 7, 7, c)


def t_timeline(c):
    return line(4, 7, 16, 7, c) + line(8, 12, 20, 12, c) + line(4, 17, 12, 17, c) + line(14, 4, 14, 20, ACCENT, 1.5)


def t_videoeditor(c):
    return rect(3, 5, 18, 14, c, r=2) + fpath("M10 9L15 12L10 15Z", c)


def t_btnmenu(c):
    return fcircle(6, 12, 2, c) + fcircle(12, 12, 2, c) + fcircle(18, 12, 2, c)


def t_hd(c):
    # The letters H and D drawn as strokes, inside a rounded frame.
    return rect(2, 5, 20, 14, c, r=3) + line(6, 9, 6, 15, c) + line(10, 9, 10, 15, c) + \
        line(6, 12, 10, 12, c) + path("M13.5 9H15.5A3 3 0 0 1 15.5 15H13.5Z", c)


TITLE = {
    "min": t_min, "max": t_max, "restore": t_restore, "close": t_close,
    "menu": t_menu, "nav": t_nav, "new": t_new, "new_template": t_new_template,
    "open": t_open, "save": t_save, "setting": t_setting, "settings_rec": t_settings_rec,
    "editor_rec": t_editor_rec, "template": t_template, "timeline": t_timeline,
    "videoeditor": t_videoeditor, "btnMenu": t_btnmenu,
}

# --- indicators --------------------------------------------------------------

INDICATOR_STATES = {
    "": (NORMAL, PANEL),
    "_hover": (HOVER, PANEL),
    "_pressed": (PRESSED, "#1B3A4E"),
    "_disabled": (DISABLED, "#3A3A3A"),
    "_focus": (HOVER, "#1B3A4E"),
}


def checkbox(kind, c, fill):
    body = rect(3, 3, 18, 18, c, fill=fill, r=3)
    if kind == "checked":
        body += path("M7 12L10.5 15.5L17 8.5", c, w=2.5)
    elif kind == "indeterminate":
        body += line(7.5, 12, 16.5, 12, c, 2.5)
    return body


def radio(kind, c, fill):
    body = circle(12, 12, 9, c, fill=fill)
    if kind == "checked":
        body += fcircle(12, 12, 4.5, c)
    return body


# --- arrows ------------------------------------------------------------------

ARROWS = {
    "up": "M7 14.5L12 9.5L17 14.5",
    "down": "M7 9.5L12 14.5L17 9.5",
    "left": "M14.5 7L9.5 12L14.5 17",
    "right": "M9.5 7L14.5 12L9.5 17",
}
ARROW_STATES = {"": NORMAL, "-hover": HOVER, "-disabled": DISABLED, "-edit": EDIT}

# --- single control images ---------------------------------------------------


def download(c):
    return line(12, 4, 12, 15, c) + path("M7.5 10.5L12 15L16.5 10.5", c) + line(5, 19.5, 19, 19.5, c)


def color_picker(c):
    return path("M14 5L19 10M16.5 7.5L8 16L5 19L8 16", c) + circle(17.5, 6.5, 2.5, c) + \
        fcircle(6, 18, 2, ACCENT)


def datetime_icon(c):
    return rect(3, 5, 14, 14, c, r=2) + line(3, 9, 17, 9, c) + circle(17, 17, 4.5, c, fill=PANEL) + \
        path("M17 15V17H18.5", c, w=1.5)


def date_icon(c):
    return rect(4, 5, 16, 15, c, r=2) + line(4, 10, 20, 10, c) + line(8, 3, 8, 7, c) + \
        line(16, 3, 16, 7, c) + frect(8, 13, 3, 3, c)


def time_icon(c):
    return circle(12, 12, 8, c) + path("M12 7V12H16", c)


def folder(c):
    return path("M3 6H9L11 8H21V19H3Z", c)


def file_icon(c):
    return path("M6 3H14L18 7V21H6Z", c) + path("M14 3V7H18", c)


def listview_add(c):
    return rect(3, 3, 18, 18, c, r=3) + line(12, 8, 12, 16, c) + line(8, 12, 16, 12, c)


def list_close(c):
    return circle(12, 12, 9, c, fill=PANEL) + line(8.5, 8.5, 15.5, 15.5, c) + line(15.5, 8.5, 8.5, 15.5, c)


def findtarget(c):
    return circle(12, 12, 7, c) + fcircle(12, 12, 2, c) + line(12, 2, 12, 6, c) + \
        line(12, 18, 12, 22, c) + line(2, 12, 6, 12, c) + line(18, 12, 22, 12, c)


def reset(c):
    return path("M18 12A6 6 0 1 1 12 6H15", c) + path("M13 3L16 6L13 9", c)


CONTROL = {
    "cal_left.svg": path(ARROWS["left"], NORMAL, w=2.5),
    "cal_right.svg": path(ARROWS["right"], NORMAL, w=2.5),
    "node_open.svg": fpath("M6 9H18L12 16Z", NORMAL),
    "node_close.svg": fpath("M9 6V18L16 12Z", NORMAL),
    "btn_reset_0.svg": reset(NORMAL),
    "btn_reset_1.svg": reset(HOVER),
    "download_0.svg": download(NORMAL),
    "download_1.svg": download(HOVER),
    "download_2.svg": download(DISABLED),
    "color-picker_0.svg": color_picker(NORMAL),
    "color-picker_1.svg": color_picker(HOVER),
    "datetime_0.svg": datetime_icon(NORMAL),
    "datetime_1.svg": datetime_icon(HOVER),
    "date_0.svg": date_icon(NORMAL),
    "date_1.svg": date_icon(HOVER),
    "time_0.svg": time_icon(NORMAL),
    "folder_0.svg": folder(NORMAL),
    "folder_1.svg": folder(HOVER),
    "file_0.svg": file_icon(NORMAL),
    "file_1.svg": file_icon(HOVER),
    "listview_add.svg": listview_add(NORMAL),
    "listview_add_1.svg": listview_add(HOVER),
    "list_view_close.svg": list_close(NORMAL),
    "list_view_close_hover.svg": list_close(DANGER),
    "no_result.svg": circle(10.5, 10.5, 6, NORMAL) + line(15, 15, 20, 20, NORMAL, 2.5) + line(8, 10.5, 13, 10.5, NORMAL),
    "no-image.svg": rect(3, 5, 18, 14, NORMAL, r=2) + path("M5 17L10 11L14 15L16 13L19 17", NORMAL) + line(3, 21, 21, 3, DANGER),
    "findtarget_0.svg": findtarget(NORMAL),
    "findtarget_1.svg": findtarget(HOVER),
    "transparent.svg": frect(0, 0, 12, 12, "#CCCCCC") + frect(12, 12, 12, 12, "#CCCCCC") +
    frect(12, 0, 12, 12, "#FFFFFF") + frect(0, 12, 12, 12, "#FFFFFF"),
    "checkbox_menu_unchecked.svg": rect(5, 5, 14, 14, NORMAL, r=2),
    "checkbox_menu_checked.svg": rect(5, 5, 14, 14, HOVER, r=2) + path("M8 12L11 15L16 9", HOVER),
    "checkbox_menu_disabled.svg": rect(5, 5, 14, 14, DISABLED, r=2),
}

MSGBOX = {
    "msg_error_icon.svg": fcircle(12, 12, 10, DANGER) + line(8, 8, 16, 16, "#FFFFFF", 2.5) + line(16, 8, 8, 16, "#FFFFFF", 2.5),
    "msg_question_icon.svg": fcircle(12, 12, 10, HOVER) +
    path("M9 9.5A3 3 0 1 1 13 12.3C12.4 12.6 12 13.1 12 13.8V14.5", "#FFFFFF", w=2.2) + fcircle(12, 17.5, 1.3, "#FFFFFF"),
    "msg_info_icon.svg": fcircle(12, 12, 10, OK) + fcircle(12, 7.5, 1.4, "#FFFFFF") + line(12, 11, 12, 17, "#FFFFFF", 2.5),
}

ROOT = {
    "arrow-down.svg": fpath("M6 9H18L12 16Z", NORMAL),
    "wait.svg": path("M7 3H17M7 21H17M8 3C8 8 16 9 16 12C16 15 8 16 8 21M16 3C16 8 8 9 8 12C8 15 16 16 16 21", NORMAL),
    "pen-arrow.svg": path("M4 20L6 14L16 4L20 8L10 18Z", ACCENT) + line(14, 6, 18, 10, ACCENT),
    "project.svg": rect(3, 4, 18, 16, ACCENT, r=2) + line(3, 8, 21, 8, ACCENT) + line(3, 16, 21, 16, ACCENT) +
    fpath("M10 10L14.5 12L10 14Z", ACCENT),
}


def write(rel, body):
    target = SKIN / rel
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(svg(body), encoding="utf-8", newline="\n")


def main():
    for name, fn in TITLE.items():
        write(f"MainTitle/{name}_0.svg", fn(NORMAL))
        write(f"MainTitle/{name}_1.svg", fn(HOVER))
    write("MainTitle/hd_00.svg", t_hd(NORMAL))
    write("MainTitle/hd_01.svg", t_hd(HOVER))
    write("MainTitle/open_00.svg", t_open(DISABLED))
    write("MainTitle/save_00.svg", t_save(DISABLED))

    for kind in ("unchecked", "checked", "indeterminate"):
        for state, (c, fill) in INDICATOR_STATES.items():
            if kind == "indeterminate" and state in ("_pressed", "_focus"):
                continue
            write(f"Control/checkbox_{kind}{state}.svg", checkbox(kind, c, fill))
    for kind in ("unchecked", "checked"):
        for state, (c, fill) in INDICATOR_STATES.items():
            write(f"Control/radio_{kind}{state}.svg", radio(kind, c, fill))

    for direction, d in ARROWS.items():
        for state, c in ARROW_STATES.items():
            write(f"Control/{direction}_arrow{state}.svg", path(d, c, w=2.5))

    for name, body in CONTROL.items():
        write(f"Control/{name}", body)
    for name, body in MSGBOX.items():
        write(f"MsgBox/{name}", body)
    for name, body in ROOT.items():
        write(name, body)


if __name__ == "__main__":
    main()
