function onLoad( {
