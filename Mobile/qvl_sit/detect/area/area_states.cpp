// The 31 area states: the reader's prompt numbers and the codes each state takes.
#include "area_types.h"

namespace {

constexpr BYTE END = 255;
const BYTE checked_codes[] = {1, 3, 2, END};
const BYTE two_codes[] = {1, 2, END};
const BYTE one_code[] = {1, END};
const BYTE three_codes[] = {1, 2, 3, END};
const BYTE scroll_codes[] = {1, 2, 4, 6, END};
const BYTE focus_codes[] = {2, 1, END};
const BYTE seven_codes[] = {1, 2, 3, 4, 5, 6, 7, END};
const BYTE eight_codes[] = {1, 2, 3, 4, 5, 6, 7, 8, END};
const BYTE ten_codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, END};
const BYTE twelve_codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, END};

constexpr DWORD bit(int state) { return 1u << state; }

// The reader's words for the check state of the kinds that have their own: menu items (verbosity
// entry 0), check boxes (41, 63 in a tree, 45 drawn with glyphs) and radio buttons (42, 64 in a
// tree, 46 drawn with glyphs).
const STATE_ENTRY_PROMPTS checked_entry_prompts[] = {
    {0, 1435, nullptr},  {41, 1438, nullptr}, {63, 1438, nullptr}, {45, 1438, nullptr},
    {42, 1441, nullptr}, {64, 1441, nullptr}, {46, 1441, nullptr}, {NO_STATE_ENTRY, 0, nullptr}};
// An enabled control says nothing of it, a disabled one says so.
const BYTE greyed_spoken[] = {2, 0};
// Said by nothing: the focus, which the reader follows; a scrolled area's position, which the
// reader says of scroll bars; the input mode, which its own key says as it changes.
const BYTE none_spoken[] = {0};

}  // namespace

// FIXME: the fourth list of a state, which only the reader reads, comes with the reader.
STATE_INFO state_info[AREA_STATES] = {
    {{1427, 1432, 1434, 423}, checked_codes, bit(0), {nullptr, checked_entry_prompts}},
    {{1447, 1451, 1452, 438}, two_codes, bit(1), {greyed_spoken}},
    {{1453, 1456, 1456, 440}, one_code, bit(2), {}},
    {{1457, 1460, 1460, 441}, one_code, bit(3), {}},
    {{1461, 1465, 1466, 442}, two_codes, bit(4), {}},
    {{1467, 1475, 1480, 444}, scroll_codes, bit(5), {none_spoken}},
    {{1481, 1485, 1486, 450}, focus_codes, bit(6), {none_spoken}},
    {{1487, 1496, 1502, 452}, seven_codes, bit(7), {}},
    {{1503, 1508, 1510, 459}, three_codes, bit(8), {}},
    {{1511, 1525, 1536, 462}, twelve_codes, bit(9), {}},
    {{1537, 1542, 1544, 474}, three_codes, bit(10), {}},
    {{1545, 1549, 1550, 477}, two_codes, bit(11), {}},
    {{1617, 1621, 1622, 505}, two_codes, bit(12), {}},
    {{1675, 1679, 1680, 536}, two_codes, bit(13), {}},
    {{1623, 1627, 1628, 507}, two_codes, bit(14), {}},
    {{1629, 1634, 1636, 509}, three_codes, bit(15), {}},
    {{1637, 1651, 1662, 512}, twelve_codes, bit(16), {}},
    {{1681, 1693, 1702, 538}, ten_codes, bit(17), {}},
    {{1553, 1557, 1558, 481}, two_codes, bit(18), {}},
    {{1559, 1563, 1564, 483}, two_codes, bit(19), {}},
    {{1565, 1569, 1570, 485}, two_codes, bit(20), {}},
    {{1589, 1593, 1594, 493}, two_codes, bit(21), {}},
    {{1595, 1607, 1616, 495}, ten_codes, bit(22), {}},
    {{1703, 1706, 1706, 548}, one_code, bit(23), {}},
    {{1571, 1575, 1576, 487}, two_codes, bit(24), {}},
    {{1577, 1581, 1582, 489}, two_codes, bit(25), {}},
    {{1707, 1711, 1712, 549}, two_codes, bit(26), {}},
    {{1583, 1587, 1588, 491}, two_codes, bit(27), {}},
    {{1713, 1723, 1730, 551}, eight_codes, bit(28), {none_spoken}},
    {{1731, 1734, 1734, 559}, one_code, bit(29), {}},
    {{1735, 1740, 1742, 560}, three_codes, bit(30), {}},
};
