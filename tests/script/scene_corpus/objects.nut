local p = PorigonManager(), b = BoardManager();
p.x = 3; p.index = 2.7; b.textureIndex = 1;
function onLoad() { loadTexture(1, "missing.bmp"); ::q <- clone p; }
function onProc() { ::q.update(); ::q.checkObst(0, true); ::q.checkField(); throw 42; }
function onDraw() {}
function onUnload() {}
