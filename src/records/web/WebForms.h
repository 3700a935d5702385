#pragma once

// Registers the browser window (frmWeb) with the window registry. Making it loads the web
// engine, so nothing here touches the window.
void registerWebForms();
