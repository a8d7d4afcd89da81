#!/usr/bin/env python3
"""Writes resources/Skin/color.txt, the colour picker's named colours.

One line per standard web colour name (CamelCase; the "grey" spellings are
left out, their "gray" twins stay): "#RRGGBB|Name|Chinese display name",
UTF-8 with CRLF line ends.  LightPink comes first; the others follow by hue,
then by lightness, and the near-greys close the list from light to dark.
"""

import colorsys
import pathlib

COLOURS = """
AliceBlue F0F8FF 爱丽丝蓝
AntiqueWhite FAEBD7 古董白
Aqua 00FFFF 水绿
Aquamarine 7FFFD4 碧绿
Azure F0FFFF 蔚蓝白
Beige F5F5DC 米色
Bisque FFE4C4 陶坯黄
Black 000000 黑色
BlanchedAlmond FFEBCD 杏仁白
Blue 0000FF 纯蓝
BlueViolet 8A2BE2 蓝紫
Brown A52A2A 棕色
BurlyWood DEB887 原木色
CadetBlue 5F9EA0 军服蓝
Chartreuse 7FFF00 查特酒绿
Chocolate D2691E 巧克力色
Coral FF7F50 珊瑚色
CornflowerBlue 6495ED 矢车菊蓝
Cornsilk FFF8DC 玉米丝色
Crimson DC143C 猩红
Cyan 00FFFF 青色
DarkBlue 00008B 深蓝
DarkCyan 008B8B 深青
DarkGoldenrod B8860B 暗金菊黄
DarkGray A9A9A9 深灰
DarkGreen 006400 深绿
DarkKhaki BDB76B 暗卡其
DarkMagenta 8B008B 深洋红
DarkOliveGreen 556B2F 暗橄榄绿
DarkOrange FF8C00 深橙
DarkOrchid 9932CC 暗兰紫
DarkRed 8B0000 深红
DarkSalmon E9967A 暗鲑红
DarkSeaGreen 8FBC8F 暗海绿
DarkSlateBlue 483D8B 暗石板蓝
DarkSlateGray 2F4F4F 暗石板灰
DarkTurquoise 00CED1 暗绿松石
DarkViolet 9400D3 深紫罗兰
DeepPink FF1493 深粉红
DeepSkyBlue 00BFFF 深天蓝
DimGray 696969 暗灰
DodgerBlue 1E90FF 道奇蓝
FireBrick B22222 耐火砖红
FloralWhite FFFAF0 花白
ForestGreen 228B22 森林绿
Fuchsia FF00FF 紫红
Gainsboro DCDCDC 淡灰
GhostWhite F8F8FF 幽灵白
Gold FFD700 金色
Goldenrod DAA520 金菊黄
Gray 808080 灰色
Green 008000 绿色
GreenYellow ADFF2F 绿黄
Honeydew F0FFF0 蜜瓜白
HotPink FF69B4 艳粉
IndianRed CD5C5C 印度红
Indigo 4B0082 靛青
Ivory FFFFF0 象牙白
Khaki F0E68C 卡其色
Lavender E6E6FA 薰衣草紫
LavenderBlush FFF0F5 薰衣草红
LawnGreen 7CFC00 草坪绿
LemonChiffon FFFACD 柠檬绸
LightBlue ADD8E6 浅蓝
LightCoral F08080 浅珊瑚
LightCyan E0FFFF 浅青
LightGoldenrodYellow FAFAD2 浅金菊黄
LightGray D3D3D3 浅灰
LightGreen 90EE90 浅绿
LightPink FFB6C1 浅粉红
LightSalmon FFA07A 浅鲑红
LightSeaGreen 20B2AA 浅海绿
LightSkyBlue 87CEFA 浅天蓝
LightSlateGray 778899 浅石板灰
LightSteelBlue B0C4DE 浅钢蓝
LightYellow FFFFE0 浅黄
Lime 00FF00 酸橙绿
LimeGreen 32CD32 柠檬绿
Linen FAF0E6 亚麻色
Magenta FF00FF 洋红
Maroon 800000 栗色
MediumAquamarine 66CDAA 中碧绿
MediumBlue 0000CD 中蓝
MediumOrchid BA55D3 中兰紫
MediumPurple 9370DB 中紫
MediumSeaGreen 3CB371 中海绿
MediumSlateBlue 7B68EE 中石板蓝
MediumSpringGreen 00FA9A 中春绿
MediumTurquoise 48D1CC 中绿松石
MediumVioletRed C71585 中紫红
MidnightBlue 191970 午夜蓝
MintCream F5FFFA 薄荷白
MistyRose FFE4E1 雾玫瑰
Moccasin FFE4B5 鹿皮色
NavajoWhite FFDEAD 纳瓦白
Navy 000080 海军蓝
OldLace FDF5E6 旧蕾丝
Olive 808000 橄榄色
OliveDrab 6B8E23 橄榄褐
Orange FFA500 橙色
OrangeRed FF4500 橙红
Orchid DA70D6 兰紫
PaleGoldenrod EEE8AA 淡金菊黄
PaleGreen 98FB98 淡绿
PaleTurquoise AFEEEE 淡绿松石
PaleVioletRed DB7093 淡紫红
PapayaWhip FFEFD5 番木瓜色
PeachPuff FFDAB9 桃色
Peru CD853F 秘鲁色
Pink FFC0CB 粉红
Plum DDA0DD 李子紫
PowderBlue B0E0E6 粉蓝
Purple 800080 紫色
Red FF0000 红色
RosyBrown BC8F8F 玫瑰褐
RoyalBlue 4169E1 宝蓝
SaddleBrown 8B4513 马鞍棕
Salmon FA8072 鲑红
SandyBrown F4A460 沙褐
SeaGreen 2E8B57 海绿
SeaShell FFF5EE 贝壳白
Sienna A0522D 赭色
Silver C0C0C0 银色
SkyBlue 87CEEB 天蓝
SlateBlue 6A5ACD 石板蓝
SlateGray 708090 石板灰
Snow FFFAFA 雪白
SpringGreen 00FF7F 春绿
SteelBlue 4682B4 钢蓝
Tan D2B48C 茶色
Teal 008080 水鸭绿
Thistle D8BFD8 蓟紫
Tomato FF6347 番茄红
Turquoise 40E0D0 绿松石
Violet EE82EE 紫罗兰
Wheat F5DEB3 小麦色
White FFFFFF 白色
WhiteSmoke F5F5F5 烟白
Yellow FFFF00 黄色
YellowGreen 9ACD32 黄绿
"""

FIRST = "LightPink"


def order(entry):
    _, hexcode, _ = entry
    r, g, b = (int(hexcode[i:i + 2], 16) / 255 for i in (0, 2, 4))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    if s < 0.12 or max(r, g, b) - min(r, g, b) < 0.08:
        return (1, -l, 0)
    return (0, round(h * 24), l)


def main():
    entries = [tuple(line.split()) for line in COLOURS.strip().splitlines()]
    names = [e[0] for e in entries]
    assert len(entries) == 140, len(entries)
    assert len(set(names)) == len(names)
    first = next(e for e in entries if e[0] == FIRST)
    rest = sorted((e for e in entries if e[0] != FIRST), key=order)
    lines = [f"#{hexcode}|{name}|{chinese}" for name, hexcode, chinese in [first] + rest]
    target = pathlib.Path(__file__).resolve().parent.parent / "Skin" / "color.txt"
    target.write_bytes(("\r\n".join(lines) + "\r\n").encode("utf-8"))


if __name__ == "__main__":
    main()
