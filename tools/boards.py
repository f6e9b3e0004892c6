"""The three stage files: 22 normal boards (21 played), 9 extra boards and
22 hybrid boards (11 played).

A board is drawn as up to 26 lines of 8 characters, row 0 at the top; rows
26 to 31 stay empty, because the batter stands there and any block in them
would crush him at once. One character per cell:

    .  empty          p  plain (1)        T  target (2, must go)
    #  steel (3)      F  speed up (4)     S  slow down (5)
    v  push down (6)  ^  pull up (7)
    a  single (8)     d  double (9)       t  triple (10)    h  home run (11)
    w  walk (12)      e  advance (13)     f  sacrifice fly (14)
    B  bomb (15)      Z  stun (16)        W  teleport (17)
    1..4  locked until that many runs are in (18..21, must go)

Writing checks every board against the rules of play (see check_board), so
a board that breaks one never reaches the files.

    /usr/bin/python3 tools/boards.py   writes the three stage files alone
"""

from functools import lru_cache

KINDS = {
    ".": 0, "p": 1, "T": 2, "#": 3, "F": 4, "S": 5, "v": 6, "^": 7,
    "a": 8, "d": 9, "t": 10, "h": 11, "w": 12, "e": 13, "f": 14,
    "B": 15, "Z": 16, "W": 17, "1": 18, "2": 19, "3": 20, "4": 21,
}
ROWS, COLS = 32, 8
PLAYED_ROWS = 26

# ------------------------------------------------------------ normal boards

# Played in this order, a curve that climbs from a first-time player, as the
# person-like bot measures it (pomute-autoplay --board N --skill S, each
# board alone with the lives a game gives; docs/boards.md):
# - the opener, cleared by a beginner (skill 1) in at least 2 of 8 seeds
#   and at skill 3 in at least 6 of 8;
# - the first five, each cleared at skill 5 in at least 4 of 5 seeds, from
#   the one skill 3 clears most often to the one it clears least (over 32
#   seeds: 94, 63, 50, 38 and 31 %);
# - then from the easiest to the hardest: cleared most often at skill 5,
#   then at skills 8 and 10, then quickest for the strongest bot; the
#   championship last. The last five are cleared at skill 5 in at most
#   half the seeds.
# What makes the first five easy: few targets, high up, over bombs that
# break the targets above them, and nothing low: a ball that comes back off
# a low block comes back sooner than a beginner reacts. Slow-down and
# push-down blocks under the targets made them harder, not easier, and each
# speed-up is a ball a beginner may miss: there are none on the opener and
# two, high up, on スピード.
NORMAL = [
    ("プレイボール", """
........
........
........
.TTTTTT.
.BBBBBB.
"""),
    ("ミット", """
........
..TTTT..
.TBTTBT.
.TTTTTT.
.BB..BB.
"""),
    ("ばくだん", """
........
.TTTTTT.
TTBTTBTT
TTTTTTTT
.BB..BB.
"""),
    ("エレベーター", """
........
^......^
TTTTTTTT
TTTTTTTT
.BBBBBB.
........
v......v
"""),
    ("スピード", """
.F....F.
TTTTTTTT
TTTTTTTT
.BBBBBB.
"""),
    ("ダイヤモンド", """
........
...pp...
..TvvT..
.TvvvvT.
TvvSSvvT
pvvSSvvp
TvvvvvvT
.TvvvvT.
..TvvT..
...pp...
"""),
    ("バット", """
........
.SS...TT
SSSS.TTT
.SS..TTT
....TTT.
....TT..
...TTT..
...TT...
..TT....
..TT....
.TT.....
.T......
.T......
pp......
"""),
    ("ホームベース", """
........
........
TTTTTTTT
TppppppT
TppppppT
TppppppT
.TppppT.
..TppT..
...TT...
........
v......v
"""),
    ("かいだん", """
........
TTTTTTTT
.TTTTTTT
..TTTTTT
...TTTTT
#...TTTT
##...TTT
###...TT
####...T
........
..Z..Z..
"""),
    ("スタジアム", """
........
#......#
##....##
#TTTTTT#
TTTTTTTT
TTFFFFTT
pppppppp
^^....^^
"""),
    ("ボール", """
........
...pp...
..pppp..
.TppppT.
.TppppT.
.pTppTp.
.pTppTp.
.pTppTp.
.pTppTp.
.pTppTp.
.pTppTp.
.TppppT.
.TppppT.
..pppp..
...pp...
"""),
    ("ワープ", """
........
TTTTTTTT
TWTTTTWT
TTTTTTTT
W.pppp.W
TTTTTTTT
FF....FF
"""),
    ("めまい", """
........
TTTTTTTT
TZTTTTZT
TTTZZTTT
pppppppp
TTTTTTTT
........
.S....S.
"""),
    ("グラブ", """
........
.T.T.T..
.T.T.T..
.T.T.T.T
.TTTTT.T
.TpppTTT
TpSSpTTT
TpSSpTT.
TTpppTT.
.TTTTT..
..TTT...
..vvv...
"""),
    ("キャップ", """
........
..TTTT..
.TTTTTT.
TTTppTTT
TTTppTTT
TTTTTTTT
TTTTTTTT
...FFFFF
....FFFF
"""),
    ("めいろ", """
........
TTpTTpTT
###..###
TTTTTTTT
##..##..
pppppppp
#..####.
FFFFFFFF
"""),
    ("スコアボード", """
........
########
#TTTTTT#
#TpTTpT#
#TTTTTT#
#TpTTpT#
#TTTTTT#
##.##.##
...##...
...##...
"""),
    ("ヘルメット", """
........
..TTTT..
.TTTTTT.
TTTTTTTT
TTZTTZTT
TTTTTTTT
TT....TT
TT.WW.TT
pp.FF.pp
........
^^^..^^^
"""),
    ("トロフィー", """
........
TTTTTTTT
TTTTTTTT
.TTTTTT.
..TTTT..
...TT...
...TT...
..####..
.######.
........
^......^
"""),
    ("とりで", """
........
#TTTTTT#
#TFTTFT#
#TTTTTT#
###..###
..#..#..
TTT^^TTT
TTTTTTTT
#.#..#.#
ZFWFFWFZ
"""),
    ("ゆうしょう", """
TTTTTTTT
TFTTTTFT
TTZ##ZTT
T^TTTT^T
TT#WW#TT
TTTTTTTT
#.TFFT.#
#.TTTT.#
##.TT.##
..^..^..
FFFFFFFF
pppppppp
W......W
"""),
    ("おまけ", """
........
T.T.T.T.
.T.T.T.T
T.T.T.T.
.T.T.T.T
........
S.S.S.S.
"""),
]

# ------------------------------------------------------------- extra boards

EXTRA = [
    ("まちぶせ", """
########
#TTTTTT#
#TTTTTT#
#FFFFFF#
#..##..#
#......#
#......#
###..###
^^^..^^^
TTTTTTTT
"""),
    ("ジグザグ", """
TTTTTTTT
........
######..
TTTTTTTT
........
..######
TTTTTTTT
........
######..
........
^^^^^^..
"""),
    ("いなずま", """
TTTTTTTT
TZTZTZTZ
ZTZTZTZT
FFFFFFFF
##.##.##
..T..T..
TTTTTTTT
TTTTTTTT
.##..##.
^......^
"""),
    ("うずまき", """
TTTTTTTT
TTTTTTTT
T######T
T......T
T......T
T.####.T
T.#TT..T
T.#TT..T
T.####.T
T......T
T......T
####..##
........
FFF..FFF
"""),
    ("ワープゾーン", """
TTTTTTTT
TWTWTWTW
WTWTWTWT
TTTTTTTT
##.##.##
FFFFFFFF
TTTTTTTT
........
W.W..W.W
........
^^^^^^^^
"""),
    ("ばくはつ", """
TBTTBTTB
BTTBTTBT
TTBTTBTT
#.#.#.#.
TTTTTTTT
FBFFBFFB
........
##.##.##
...##...
TT....TT
ZZ....ZZ
"""),
    ("とうだい", """
...TT...
..TTTT..
..T##T..
..TTTT..
.######.
.TTTTTT.
.TFFFFT.
.TTTTTT.
.######.
..Z..Z..
........
^^^^^^^^
TTTTTTTT
"""),
    ("ラッシュ", """
TTTTTTTT
TTTTTTTT
FFFFFFFF
TTTTTTTT
TTTTTTTT
FFFFFFFF
TZTWTZTW
TTTTTTTT
FFFFFFFF
........
^^^..^^^
........
TTTTTTTT
"""),
    ("さいごのとりで", """
TTTTTTTT
TZTTTTZT
#T####T#
#T#TT#T#
#T#..#T#
#TW..WT#
##FFFF##
TTTTTTTT
.#.##.#.
FFFFFFFF
vv....vv
ZZ....ZZ
TTTTTTTT
WWWWWWWW
"""),
]

# ------------------------------------------------------------ hybrid boards

# The first five climb as the normal ones do, for the same player: the plays
# that open the locks lie low and are few, the targets and locks high over
# bombs; ordered by how often the skill-3 bot clears them (over 32 seeds:
# 97, 88, 81, 47 and 34 %).
HYBRID = [
    ("はじめてのホームラン", """
........
........
........
.1TTTT1.
.BBBBBB.
........
........
...hh...
"""),
    ("ツーベース", """
........
........
.22TT22.
.BBBBBB.
........
.dd..dd.
"""),
    ("フォアボール", """
........
........
.22TT22.
.BBBBBB.
........
.ww..ww.
.w....w.
"""),
    ("シングルヒット", """
........
..1111..
.TTTTTT.
.BBBBBB.
........
.aaaaaa.
"""),
    ("進塁打", """
........
........
.11TT11.
.BBBBBB.
........
..eeee..
..tttt..
"""),
    ("犠牲フライ", """
........
33333333
22222222
TTTTTTTT
..ffff..
aaaaaaaa
pppppppp
tt....tt
........
.SS..SS.
"""),
    ("満塁ホームラン", """
........
44444444
TTTTTTTT
33333333
pppppppp
...hh...
........
ww.ww.ww
........
^......^
"""),
    ("スリーベース", """
........
.444444.
.3TTTT3.
.2TttT2.
.1TTTT1.
.pppppp.
........
tt....tt
aa....aa
........
.F....F.
"""),
    ("ダイヤモンド", """
........
...44...
..3333..
.2TTTT2.
11TaaT11
.2TaaT2.
..3333..
...dd...
........
hhwwwwhh
........
Z......Z
"""),
    ("スコアボード", """
########
#444444#
#333333#
#TTTTTT#
##.##.##
........
aaaaaaaa
dddddddd
pppppppp
........
..hhhh..
........
^^....^^
"""),
    ("サヨナラ", """
44444444
TTTTTTTT
33333333
#TT##TT#
22222222
FFFFFFFF
11111111
aaaaaaaa
dddddddd
wwwwwwww
..hhhh..
v.v..v.v
W.Z..Z.W
"""),
]

# Spare hybrid boards (not played): built from the played ones' ideas so
# they stay fair if they are ever put into the rotation.
HYBRID_SPARE = [
    ("予備1", """
........
11111111
pppppppp
hhhhhhhh
"""),
    ("予備2", """
........
22222222
TTTTTTTT
hhhhhhhh
"""),
    ("予備3", """
........
33333333
aaaaaaaa
hhhhhhhh
"""),
    ("予備4", """
........
44444444
TTTTTTTT
hhhhhhhh
"""),
    ("予備5", """
........
1.1.1.1.
.2.2.2.2
aaaaaaaa
dddddddd
"""),
    ("予備6", """
........
TTTTTTTT
3333....
....4444
wwwwwwww
hhhh....
"""),
    ("予備7", """
........
#1#2#3#4
#.#.#.#.
........
hhhhhhhh
"""),
    ("予備8", """
........
TT2222TT
aaaaaaaa
eeeeeeee
ffffffff
"""),
    ("予備9", """
........
33333333
tttttttt
aaaaaaaa
"""),
    ("予備10", """
........
44444444
dddddddd
wwwwwwww
"""),
    ("予備11", """
........
TTTTTTTT
11112222
hhhhaaaa
""")
]

# --------------------------------------------------------------- the rules

PLAYS = range(8, 15)
LOCKS = range(18, 22)


def parse(picture):
    lines = [ln for ln in picture.split("\n") if ln != ""]
    assert len(lines) <= PLAYED_ROWS, lines
    board = [[0] * COLS for _ in range(ROWS)]
    for r, line in enumerate(lines):
        assert len(line) == COLS, line
        for c, ch in enumerate(line):
            board[r][c] = KINDS[ch]
    return board


def advance(bases, event):
    """One play on the bases (b1, b2, b3): the new bases and the runs in."""
    b1, b2, b3 = bases
    if event == 1:
        return (1, b1, b2), b3
    if event == 2:
        return (0, 1, b1), b3 + b2
    if event == 3:
        return (0, 0, 1), b3 + b2 + b1
    if event == 4:
        return (0, 0, 0), b3 + b2 + b1 + 1
    if event == 5:
        if not b1:
            return (1, b2, b3), 0
        if not b2:
            return (1, 1, b3), 0
        if not b3:
            return (1, 1, 1), 0
        return (1, 1, 1), 1
    if event in (6, 7):
        if b1 + b2 + b3 == 0:
            return bases, 0
        return (0, b1, b2), b3
    return bases, 0


def run_range(plays):
    """The fewest and the most runs that the given play blocks score when all
    of them are hit, over every order of hitting them."""
    counts = tuple(sum(1 for k in plays if k == e + 7) for e in range(1, 8))

    @lru_cache(maxsize=None)
    def best(left, bases, pick):
        if sum(left) == 0:
            return 0
        results = []
        for e in range(7):
            if left[e]:
                rest = left[:e] + (left[e] - 1,) + left[e + 1:]
                nb, runs = advance(bases, e + 1)
                results.append(runs + best(rest, nb, pick))
        return pick(results)

    return best(counts, (0, 0, 0), min), best(counts, (0, 0, 0), max)


def reachable(board):
    """Cells the ball can get to: a flood from the empty rows under the board
    through empty cells and blocks it can break. Steel is a wall; a locked
    block is a wall until the plays reachable so far can score its runs."""
    def flood(open_locks):
        seen = set()
        todo = [(r, c) for r in range(PLAYED_ROWS, ROWS) for c in range(COLS)]
        while todo:
            r, c = todo.pop()
            if (r, c) in seen or not (0 <= r < ROWS and 0 <= c < COLS):
                continue
            k = board[r][c]
            if k == 3 or k > 21 or k < 0 or (k in LOCKS and k - 17 > open_locks):
                continue
            seen.add((r, c))
            todo += [(r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)]
        return seen

    runs = 0
    while True:
        seen = flood(runs)
        plays = [board[r][c] for r, c in seen if board[r][c] in PLAYS]
        most = run_range(plays)[1] if plays else 0
        if most == runs:
            return seen, plays
        runs = most


def check_board(name, board, hybrid):
    kinds = {k for row in board for k in row}
    assert all(0 <= k <= 21 for k in kinds), name
    assert all(k == 0 for row in board[PLAYED_ROWS:] for k in row), name
    must = [(r, c) for r in range(ROWS) for c in range(COLS)
            if board[r][c] == 2 or (hybrid and board[r][c] in LOCKS)]
    assert must, f"{name}: nothing to clear"
    seen, plays = reachable(board)
    for cell in must:
        assert cell in seen, f"{name}: {cell} cannot be reached"
    if not hybrid:
        assert not kinds & (set(PLAYS) | set(LOCKS)), f"{name}: plays or locks"
    else:
        need = max((k - 17 for row in board for k in row if k in LOCKS), default=0)
        fewest = run_range(plays)[0] if plays else 0
        assert fewest >= need, f"{name}: plays score {fewest} at worst, locks need {need}"


def write_set(path, named, hybrid_played):
    out = []
    for i, (name, picture) in enumerate(named):
        board = parse(picture)
        check_board(name, board, hybrid=(i < hybrid_played))
        out.append("\n".join(",".join(str(k) for k in row) for row in board))
    path.write_text("\n\n".join(out) + "\n", encoding="utf-8")


def write_all(folder):
    assert len(NORMAL) == 22 and len(EXTRA) == 9
    assert len(HYBRID) == 11 and len(HYBRID_SPARE) == 11
    write_set(folder / "ブロックデータ.txt", NORMAL, 0)
    write_set(folder / "エキストラブロックデータ.txt", EXTRA, 0)
    write_set(folder / "ハイブリッドブロックデータ.txt", HYBRID + HYBRID_SPARE, 22)


if __name__ == "__main__":
    # Writes only the three stage files (tools/make_data.py writes them too,
    # with every picture).
    from pathlib import Path
    write_all(Path(__file__).resolve().parent.parent / "data" / "データ")
