::n <- 0;
function onLoad() { print("load " + ext); setData("k", "v\"\\"); drawText("t", 1, 2, 14, 300, 0, 0); }
function onProc() { ::n++; setDebugMsg(getData("k")); setNextFilePath("script\\init.nut"); setMainLoopEnd(); }
function onDraw() { drawTextureFirst(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5); }
function onUnload() { saveData("save.dat"); loadData("save.dat"); compilestring(getLoadData())(); }
