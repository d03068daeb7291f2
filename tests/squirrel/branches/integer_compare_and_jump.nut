// Integer comparisons that decide a jump: against a register and against a small constant, in both
// senses (an if goes on into its body when the comparison holds; a while tests at the bottom and jumps
// back when it holds), with the left operand less than, equal to and greater than the right one.
// Each line shows, per operator, the four forms' answers; all four must agree.
local y = 2;
foreach (x in [1, 2, 3]) {
    local line = x + " vs 2:";
    line += " < ";
    if (x < y) line += "1"; else line += "0";
    if (x < 2) line += "1"; else line += "0";
    local n = 0;
    while (x < y) { n++; break; }
    while (x < 2) { n++; break; }
    line += n;
    line += " <= ";
    if (x <= y) line += "1"; else line += "0";
    if (x <= 2) line += "1"; else line += "0";
    n = 0;
    while (x <= y) { n++; break; }
    while (x <= 2) { n++; break; }
    line += n;
    line += " > ";
    if (x > y) line += "1"; else line += "0";
    if (x > 2) line += "1"; else line += "0";
    n = 0;
    while (x > y) { n++; break; }
    while (x > 2) { n++; break; }
    line += n;
    line += " >= ";
    if (x >= y) line += "1"; else line += "0";
    if (x >= 2) line += "1"; else line += "0";
    n = 0;
    while (x >= y) { n++; break; }
    while (x >= 2) { n++; break; }
    line += n;
    line += " == ";
    if (x == y) line += "1"; else line += "0";
    if (x == 2) line += "1"; else line += "0";
    n = 0;
    while (x == y) { n++; break; }
    while (x == 2) { n++; break; }
    line += n;
    line += " != ";
    if (x != y) line += "1"; else line += "0";
    if (x != 2) line += "1"; else line += "0";
    n = 0;
    while (x != y) { n++; break; }
    while (x != 2) { n++; break; }
    line += n;
    print(line + "\n");
}
