// The demo game: one scene that greets the player and counts the logic ticks.

::ticks <- 0;

function onLoad() {
    setTitle("playhost demo");
}

function onProc() {
    ::ticks++;
    drawText("playhost", 40, 40, 40, 255, 255, 255);
    drawText("runs games made of scripts, meshes, images and sounds", 40, 100, 16, 160, 200, 255);
    drawText("logic tick " + ::ticks, 40, 130, 16, 255, 220, 120);
    setDebugMsg("scene: script\\init.nut");
}

function onDraw() {
}

function onUnload() {
}
