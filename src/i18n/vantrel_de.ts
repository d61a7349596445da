<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>2024 The Vantrel developers</source>
        <translation>2024 Die Vantrel-Entwickler</translation>
    </message>
    <message>
        <source>Licensed under GPL-3.0-or-later.</source>
        <translation>Lizenziert unter der GPL-3.0-or-later.</translation>
    </message>
    <message>
        <source>Direct access to up to 80 folder presets. Can be organized by directory structure or subject matter. Easily accessible from the system tray for instant access to your favorite Windows directories.</source>
        <translation>Direkter Zugriff auf bis zu 80 Ordnervorgaben, geordnet nach Ordnerstruktur oder Thema. Aus dem Infobereich jederzeit erreichbar, für sofortigen Zugriff auf Ihre Lieblingsordner.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Error executing command.
Please sign on and retry.</source>
        <translation>Fehler beim Ausführen des Befehls.
Bitte melden Sie sich an und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>BookmarkImport</name>
    <message>
        <source>; nothing was imported</source>
        <translation>; nichts wurde importiert</translation>
    </message>
    <message>
        <source>no bookmarks to import: neither %1 nor %2 exists</source>
        <translation>keine Lesezeichen zu importieren: weder %1 noch %2 ist vorhanden</translation>
    </message>
    <message>
        <source>%1: %2 (%3) was not imported: the settings cannot be saved</source>
        <translation>%1: %2 (%3) wurde nicht importiert: die Einstellungen lassen sich nicht speichern</translation>
    </message>
    <message>
        <source>not imported: %1 (%2)</source>
        <translation>nicht importiert: %1 (%2)</translation>
    </message>
    <message>
        <source>no bookmark names a local folder; nothing was imported</source>
        <translation>kein Lesezeichen nennt einen lokalen Ordner; nichts wurde importiert</translation>
    </message>
    <message>
        <source>menu item %1 has no empty preset; nothing was imported</source>
        <translation>Gruppe %1 hat keine leere Ordnervorgabe; nichts wurde importiert</translation>
    </message>
    <message>
        <source>did not fit into menu item %1: %2 (%3)</source>
        <translation>passte nicht mehr in Gruppe %1: %2 (%3)</translation>
    </message>
    <message>
        <source>already in menu item %1: %2 (%3)</source>
        <translation>schon in Gruppe %1: %2 (%3)</translation>
    </message>
    <message>
        <source>%1 (%2) does not answer yet: it is imported when it answers</source>
        <translation>%1 (%2) antwortet noch nicht: es wird importiert, sobald es antwortet</translation>
    </message>
</context>
<context>
    <name>Bookmarks</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is larger than 1 MiB</source>
        <translation>es ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>cannot understand %1: line %2 is not &quot;URI [label]&quot;</source>
        <translation>%1 ist unverständlich: Zeile %2 hat nicht die Form „URI [Name]“</translation>
    </message>
    <message>
        <source>cannot understand %1: %2 at line %3</source>
        <translation>%1 ist unverständlich: %2 in Zeile %3</translation>
    </message>
    <message>
        <source>cannot understand %1: it is not an XBEL file</source>
        <translation>%1 ist unverständlich: es ist keine XBEL-Datei</translation>
    </message>
    <message>
        <source>cannot read the bookmarks: the system has no thread or memory to spare</source>
        <translation>die Lesezeichen lassen sich nicht lesen: das System hat keinen Thread oder Speicher frei</translation>
    </message>
</context>
<context>
    <name>BrowseDialog</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Start in the tray with the window hidden, whatever &quot;Hide on Startup&quot; says; nothing when Vantrel runs already.</source>
        <translation>Im Infobereich mit verborgenem Fenster starten, gleich was „Beim Start ausblenden“ sagt; nichts, wenn Vantrel schon läuft.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>%1 (try &quot;vantrel --help&quot;)</source>
        <translation>%1 (siehe „vantrel --help“)</translation>
    </message>
    <message>
        <source>Opens any of 80 favourite folders with one click from the system tray.
A later launch hands its request to the program already running.</source>
        <translation>Öffnet jeden von 80 Lieblingsordnern mit einem Klick aus dem Infobereich.
Ein späterer Aufruf übergibt seine Anfrage dem schon laufenden Programm.</translation>
    </message>
    <message>
        <source>Print this help and end.</source>
        <translation>Diese Hilfe ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Print the version and end.</source>
        <translation>Die Version ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Show and raise the main window.</source>
        <translation>Das Hauptfenster zeigen und nach vorn holen.</translation>
    </message>
    <message>
        <source>Open the folder of a preset, from 1a to 10h.</source>
        <translation>Den Ordner einer Ordnervorgabe öffnen, von 1a bis 10h.</translation>
    </message>
    <message>
        <source>Pop up the tray menu at the mouse pointer (X11; elsewhere show the quick-open window).</source>
        <translation>Das Menü des Infobereichs am Mauszeiger öffnen (X11; sonst das Schnellöffnen-Fenster zeigen).</translation>
    </message>
    <message>
        <source>Show the quick-open window: type a few letters of a preset, then Enter.</source>
        <translation>Das Schnellöffnen-Fenster zeigen: ein paar Buchstaben einer Ordnervorgabe tippen, dann Eingabe.</translation>
    </message>
    <message>
        <source>Fill the empty presets of menu item N (1 to 10) from the file manager&apos;s bookmarks.</source>
        <translation>Die leeren Ordnervorgaben von Gruppe N (1 bis 10) mit den Lesezeichen der Dateiverwaltung füllen.</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>give one of %1 and %2, once</source>
        <translation>nur eine der Optionen %1 oder %2 angeben, und nur einmal</translation>
    </message>
    <message>
        <source>--open wants a preset from 1a to 10h, not &quot;%1&quot;</source>
        <translation>--open braucht eine Ordnervorgabe von 1a bis 10h, nicht „%1“</translation>
    </message>
    <message>
        <source>--import-bookmarks wants a menu item from 1 to 10, not &quot;%1&quot;</source>
        <translation>--import-bookmarks braucht eine Gruppe von 1 bis 10, nicht „%1“</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Folder Launcher</source>
        <extracomment>The menu entry&apos;s generic name, shown beside or under &quot;Vantrel&quot; in some menus.</extracomment>
        <translation>Schnellzugriff auf Ordner</translation>
    </message>
    <message>
        <source>Open any of 80 favourite folders with one click from the system tray</source>
        <extracomment>The menu entry&apos;s comment (a tooltip in menus) and the software centre&apos;s one-line summary.</extracomment>
        <translation>Jeden von 80 Lieblingsordnern mit einem Klick aus dem Infobereich öffnen</translation>
    </message>
    <message>
        <source>folders;favorites;favourites;bookmarks;places;tray;</source>
        <extracomment>Words a launcher&apos;s search finds the program by, each followed by a semicolon, no space around them: the words people type in your language, not a translation word for word.</extracomment>
        <translation>Ordner;Favoriten;Lesezeichen;Orte;Infobereich;</translation>
    </message>
    <message>
        <source>Show Window</source>
        <extracomment>An action on a launcher&apos;s right-click menu of the entry.</extracomment>
        <translation>Fenster anzeigen</translation>
    </message>
    <message>
        <source>Quick Open</source>
        <extracomment>An action on a launcher&apos;s right-click menu of the entry: the quick-open window.</extracomment>
        <translation>Schnellöffnen</translation>
    </message>
    <message>
        <source>Tray Menu</source>
        <extracomment>An action on a launcher&apos;s right-click menu of the entry: pops up the tray menu.</extracomment>
        <translation>Menü des Infobereichs</translation>
    </message>
    <message>
        <source>Vantrel lives in the system tray and opens any of 80 favourite folders with one click. The folders sit in 10 named groups of 8: the main window shows one group as a column of buttons, and the tray menu offers every folder at once.</source>
        <extracomment>The software centre&apos;s description, first paragraph.</extracomment>
        <translation>Vantrel sitzt im Infobereich und öffnet jeden von 80 Lieblingsordnern mit einem Klick. Die Ordner liegen in 10 benannten Gruppen zu je 8: Das Hauptfenster zeigt eine Gruppe als Spalte von Schaltflächen, das Menü des Infobereichs bietet alle Ordner auf einmal.</translation>
    </message>
    <message>
        <source>A left click on a button opens its folder in your file manager; a right click picks the folder and names the button.</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Ein Linksklick auf eine Schaltfläche öffnet ihren Ordner in Ihrer Dateiverwaltung, ein Rechtsklick wählt den Ordner und benennt die Schaltfläche.</translation>
    </message>
    <message>
        <source>Fill a group from your file manager&apos;s bookmarks (GTK and KDE).</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Eine Gruppe aus den Lesezeichen Ihrer Dateiverwaltung füllen (GTK und KDE).</translation>
    </message>
    <message>
        <source>Runs on panels that host tray icons over the session bus (KDE Plasma, GNOME with the AppIndicator extension, the Xfce panel, waybar) and on classic X11 trays.</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Läuft in Leisten, die Symbole des Infobereichs über den Sitzungsbus aufnehmen (KDE Plasma, GNOME mit der Erweiterung AppIndicator, die Xfce-Leiste, waybar), und in klassischen X11-Infobereichen.</translation>
    </message>
    <message>
        <source>Open a folder from the command line or a keyboard shortcut: vantrel --open 2c.</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Einen Ordner von der Befehlszeile oder mit einem Tastenkürzel öffnen: vantrel --open 2c.</translation>
    </message>
    <message>
        <source>The main window with a group of eight folders</source>
        <extracomment>The caption of the software centre&apos;s picture of the program.</extracomment>
        <translation>Das Hauptfenster mit einer Gruppe von acht Ordnern</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>no graphical display (DISPLAY %1 refuses: %2)</source>
        <translation>keine grafische Anzeige (DISPLAY %1 lehnt ab: %2)</translation>
    </message>
    <message>
        <source>no graphical display (DISPLAY is not set)</source>
        <translation>keine grafische Anzeige (DISPLAY ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>no graphical display (nothing answers on DISPLAY %1)</source>
        <translation>keine grafische Anzeige (auf DISPLAY %1 antwortet nichts)</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <source>%1  (not answering)</source>
        <translation>%1  (antwortet nicht)</translation>
    </message>
</context>
<context>
    <name>FolderOpen</name>
    <message>
        <source>Error executing command.</source>
        <translation>Fehler beim Ausführen des Befehls.</translation>
    </message>
</context>
<context>
    <name>FolderPages</name>
    <message>
        <source>Click to Open Folder / Right-click to Select Folder</source>
        <translation>Klick: Ordner öffnen / Rechtsklick: Ordner wählen</translation>
    </message>
    <message>
        <source>Empty preset %1</source>
        <translation>Leere Ordnervorgabe %1</translation>
    </message>
    <message>
        <source>Menu item %1</source>
        <translation>Gruppe %1</translation>
    </message>
</context>
<context>
    <name>FolderPresetDialog</name>
    <message>
        <source>Choose Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Browse Folder:</source>
        <translation>Ordner auswählen:</translation>
    </message>
    <message>
        <source>- AND -</source>
        <translation>- UND -</translation>
    </message>
    <message>
        <source>Name Button:</source>
        <translation>Schaltfläche benennen:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>HelpPages</name>
    <message>
        <source>Vantrel gives you direct access to up to 80 folder presets, organised by folder structure or by subject matter. The folders you use most are grouped into menus that stay within reach in the system tray. Group them by a parent folder and its subfolders, or by topics such as &quot;My Web Pages&quot;, &quot;Sound Files&quot; or &quot;Document Folders&quot;.</source>
        <translation>Vantrel bietet direkten Zugriff auf bis zu 80 Ordnervorgaben, geordnet nach Ordnerstruktur oder nach Thema. Die meistbenutzten Ordner liegen in Menüs, die im Infobereich griffbereit sind. Gruppieren Sie sie nach einem Ordner und seinen Unterordnern oder nach Themen wie „Meine Webseiten“, „Audiodateien“ oder „Dokumente“.</translation>
    </message>
    <message>
        <source>Vantrel changes the way you move through your folders: instead of searching the folder tree again and again, you reach any folder on your disk with a single mouse click. The links below explain how to set it up and use it.</source>
        <translation>Vantrel ändert, wie Sie sich durch Ihre Ordner bewegen: Statt den Ordnerbaum immer wieder zu durchsuchen, erreichen Sie jeden Ordner mit einem einzigen Mausklick. Die Verweise unten erklären Einrichtung und Gebrauch.</translation>
    </message>
    <message>
        <source>Using Vantrel</source>
        <translation>Vantrel benutzen</translation>
    </message>
    <message>
        <source>Find a Preset by Typing</source>
        <translation>Ordnervorgabe durch Tippen finden</translation>
    </message>
    <message>
        <source>Press Ctrl+F in the main window, or run &quot;vantrel --find&quot;: type a few letters of a preset&apos;s caption, its menu item or its folder, then press Enter to open the folder.</source>
        <translation>Drücken Sie Strg+F im Hauptfenster oder führen Sie „vantrel --find“ aus: Tippen Sie einige Buchstaben der Beschriftung einer Ordnervorgabe, ihrer Gruppe oder ihres Ordners, und drücken Sie dann die Eingabetaste, um den Ordner zu öffnen.</translation>
    </message>
    <message>
        <source>Vantrel Menu Items</source>
        <translation>Vantrel-Gruppen</translation>
    </message>
    <message>
        <source>Menu Items</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>Add/Modify Menu Item</source>
        <translation>Gruppe hinzufügen/ändern</translation>
    </message>
    <message>
        <source>Use Add/Modify to add menu items when you first set Vantrel up, or to rename an existing menu item while keeping its folder settings.</source>
        <translation>Mit „Hinzufügen/Ändern“ legen Sie beim Einrichten Gruppen an oder benennen eine Gruppe um, ohne ihre Ordner zu verlieren.</translation>
    </message>
    <message>
        <source>Replace Menu Item</source>
        <translation>Gruppe ersetzen</translation>
    </message>
    <message>
        <source>Replace works like Add/Modify, but it also clears all eight button settings of the chosen menu item.</source>
        <translation>„Ersetzen“ wirkt wie „Hinzufügen/Ändern“, löscht aber zudem alle acht Schaltflächen der gewählten Gruppe.</translation>
    </message>
    <message>
        <source>Configure Folders</source>
        <translation>Ordner einrichten</translation>
    </message>
    <message>
        <source>Once a menu item exists, choose it under Configure Folders to turn to its page, then set the folder of each of its eight buttons there.</source>
        <translation>Wählen Sie eine Gruppe unter „Ordner einrichten“, um ihre Seite zu zeigen, und legen Sie dort den Ordner jeder ihrer acht Schaltflächen fest.</translation>
    </message>
    <message>
        <source>Hide on Startup</source>
        <translation>Beim Start ausblenden</translation>
    </message>
    <message>
        <source>Tick Hide on Startup to start Vantrel with its main window hidden.</source>
        <translation>Mit „Beim Start ausblenden“ startet Vantrel ohne Hauptfenster.</translation>
    </message>
    <message>
        <source>System Tray</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>Once your menu items are set up, a right click on the Vantrel icon in the system tray pops up a menu with instant access to all your folder presets.</source>
        <translation>Sind Ihre Gruppen eingerichtet, öffnet ein Rechtsklick auf das Vantrel-Symbol im Infobereich ein Menü mit allen Ordnervorgaben.</translation>
    </message>
    <message>
        <source>Name a menu item after part of a folder path or after its subject, for example &quot;wavs/mp3/movies&quot; or &quot;My Web Pages&quot;.</source>
        <translation>Benennen Sie eine Gruppe nach einem Teil eines Pfads oder nach ihrem Thema, etwa „wavs/mp3/filme“ oder „Meine Webseiten“.</translation>
    </message>
    <message>
        <source>Browse for a folder and then shorten its path in the text box, or simply type a name of your own into the text box.</source>
        <translation>Suchen Sie einen Ordner und kürzen Sie dann seinen Pfad im Textfeld, oder tippen Sie einfach einen eigenen Namen ein.</translation>
    </message>
    <message>
        <source>NOTE: browsing in the folder list only helps you name the menu item. The folders of its buttons are set with the Configure Folders command.</source>
        <translation>HINWEIS: Die Ordnerliste hilft hier nur beim Benennen der Gruppe. Die Ordner ihrer Schaltflächen legen Sie mit „Ordner einrichten“ fest.</translation>
    </message>
    <message>
        <source>IMPORTANT: </source>
        <translation>WICHTIG: </translation>
    </message>
    <message>
        <source>                        When you name a menu item after a path, use only a short part of it, such as &quot;docs/letters&quot;, so that your menu items stay short and easy to read.</source>
        <translation>                        Wenn Sie eine Gruppe nach einem Pfad benennen, nehmen Sie nur einen kurzen Teil davon, etwa „doku/briefe“, damit Ihre Gruppennamen kurz und gut lesbar bleiben.</translation>
    </message>
    <message>
        <source>Each menu item holds eight folder presets. Right-click a button to set its folder; left-click it to open the folder.</source>
        <translation>Jede Gruppe hat acht Ordnervorgaben. Ein Rechtsklick auf eine Schaltfläche legt ihren Ordner fest, ein Linksklick öffnet ihn.</translation>
    </message>
    <message>
        <source>First browse for the folder in the folder list. Its path appears above the list and in the text box below.</source>
        <translation>Suchen Sie zuerst den Ordner in der Ordnerliste. Sein Pfad erscheint über der Liste und im Textfeld darunter.</translation>
    </message>
    <message>
        <source>Then edit the text in the text box and press OK: it becomes the caption of the button on the main window.</source>
        <translation>Bearbeiten Sie dann den Text im Textfeld und drücken Sie OK: Er wird zur Beschriftung der Schaltfläche im Hauptfenster.</translation>
    </message>
    <message>
        <source>System Tray Popup Menu</source>
        <translation>Das Menü im Infobereich</translation>
    </message>
    <message>
        <source>A left click on the tray icon shows Vantrel on the desktop; a right click pops up this menu, giving direct access to all your folder presets.</source>
        <translation>Ein Linksklick auf das Symbol zeigt Vantrel auf dem Bildschirm, ein Rechtsklick öffnet dieses Menü mit direktem Zugriff auf alle Ordnervorgaben.</translation>
    </message>
    <message>
        <source>Without a mouse, reach a button with Tab and press the Menu key or Shift+F10: it opens the same window as a right click.</source>
        <translation>Ohne Maus erreichen Sie eine Schaltfläche mit der Tabulatortaste; die Menütaste oder Umschalt+F10 öffnet dann dasselbe Fenster wie ein Rechtsklick.</translation>
    </message>
</context>
<context>
    <name>HelpPictures</name>
    <message>
        <source>My Web Pages</source>
        <translation>Meine Webseiten</translation>
    </message>
    <message>
        <source>My Documents</source>
        <translation>Meine Dokumente</translation>
    </message>
    <message>
        <source>Web Pages</source>
        <translation>Webseiten</translation>
    </message>
    <message>
        <source>Document Folders</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>Letters</source>
        <translation>Briefe</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Rechnungen</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Manuals</source>
        <translation>Handbücher</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Rezepte</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Vantrel Help</source>
        <translation>Vantrel-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
</context>
<context>
    <name>HideBar</name>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Close Program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Ausblenden</translation>
    </message>
    <message>
        <source>Minimize to System Tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Add/Modify Menu Item</source>
        <translation>Gruppe &amp;hinzufügen/ändern</translation>
    </message>
    <message>
        <source>&amp;Replace Menu Item</source>
        <translation>Gruppe &amp;ersetzen</translation>
    </message>
    <message>
        <source>&amp;Configure Folders</source>
        <translation>&amp;Ordner einrichten</translation>
    </message>
    <message>
        <source>&amp;Hide on Startup</source>
        <translation>Beim &amp;Start ausblenden</translation>
    </message>
    <message>
        <source>Start at &amp;Login</source>
        <translation>Beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>H&amp;elp</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;About Vantrel</source>
        <translation>&amp;Über Vantrel</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Error executing command.</source>
        <translation>Fehler beim Ausführen des Befehls.</translation>
    </message>
</context>
<context>
    <name>MenuCaptionDialog</name>
    <message>
        <source>Add New or Modify Menu Item</source>
        <translation>Gruppe hinzufügen oder ändern</translation>
    </message>
    <message>
        <source>Browse for Path:</source>
        <translation>Durchsuchen:</translation>
    </message>
    <message>
        <source>- AND / OR -</source>
        <translation>- UND / ODER -</translation>
    </message>
    <message>
        <source>Create Custom Name:</source>
        <translation>Eigenen Namen vergeben:</translation>
    </message>
</context>
<context>
    <name>MenuNameDialog</name>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Benennen</translation>
    </message>
    <message>
        <source>Too many characters in menu caption. Please modify.</source>
        <translation>Zu viele Zeichen im Gruppennamen. Bitte ändern.</translation>
    </message>
</context>
<context>
    <name>OpenFailures</name>
    <message numerus="yes">
        <source>(%n folders could not be opened)</source>
        <translation>
            <numerusform>(%n Ordner konnte nicht geöffnet werden)</numerusform>
            <numerusform>(%n Ordner konnten nicht geöffnet werden)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PathLabel</name>
    <message>
        <source>%1 (not there now)</source>
        <translation>%1 (zurzeit nicht vorhanden)</translation>
    </message>
</context>
<context>
    <name>PresetListModel</name>
    <message>
        <source>%1, in %2</source>
        <extracomment>How a screen reader names a row of the quick-open list: the preset&apos;s caption, then its menu item&apos;s.</extracomment>
        <translation>%1, in %2</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>unbekannte Optionen: %1</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>fehlender Wert nach „%1“</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>unerwarteter Wert nach „%1“</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
</context>
<context>
    <name>QuickOpenWindow</name>
    <message>
        <source>Quick Open</source>
        <translation>Schnellöffnen</translation>
    </message>
    <message>
        <source>Type part of a caption, menu item or folder</source>
        <translation>Teil einer Beschriftung, einer Gruppe oder eines Ordners eingeben</translation>
    </message>
    <message>
        <source>Find a preset</source>
        <translation>Ordnervorgabe suchen</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ordnervorgaben</translation>
    </message>
    <message>
        <source>No preset has a folder yet.</source>
        <translation>Noch keine Ordnervorgabe hat einen Ordner.</translation>
    </message>
    <message>
        <source>No preset matches.</source>
        <translation>Keine Ordnervorgabe passt.</translation>
    </message>
</context>
<context>
    <name>RemoteCommands</name>
    <message>
        <source>Vantrel has a dialog or a menu open; nothing was done. Close it and try again.</source>
        <translation>In Vantrel ist ein Dialog oder ein Menü offen; nichts wurde getan. Schließen Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Error executing command.</source>
        <translation>Fehler beim Ausführen des Befehls.</translation>
    </message>
    <message>
        <source>preset %1 has no folder</source>
        <translation>Die Ordnervorgabe %1 hat keinen Ordner</translation>
    </message>
</context>
<context>
    <name>ReplaceMenuDialog</name>
    <message>
        <source>Replace Menu Item</source>
        <translation>Gruppe ersetzen</translation>
    </message>
    <message>
        <source>Browse for Path:</source>
        <translation>Durchsuchen:</translation>
    </message>
    <message>
        <source>- AND / OR -</source>
        <translation>- UND / ODER -</translation>
    </message>
    <message>
        <source>Create Custom Name:</source>
        <translation>Eigenen Namen vergeben:</translation>
    </message>
    <message>
        <source>CAUTION: Using &quot;Replace&quot; will clear all existing button settings for the selected menu item.  Use &quot;Add/Modify&quot; to change caption and retain settings.</source>
        <translation>ACHTUNG: „Ersetzen“ löscht alle Schaltflächen der gewählten Gruppe.  „Hinzufügen/Ändern“ ändert nur den Namen und behält sie.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>too many launches already wait for the same request (%1); this one gives up</source>
        <translation>zu viele Aufrufe warten schon auf dieselbe Anfrage (%1); dieser gibt auf</translation>
    </message>
    <message>
        <source>Vantrel ended before it was done</source>
        <translation>Vantrel wurde beendet, bevor es fertig war</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>cannot start: another Vantrel uses these settings (%1)</source>
        <translation>Start nicht möglich: ein anderes Vantrel verwendet diese Einstellungen (%1)</translation>
    </message>
    <message>
        <source>the running Vantrel does not take this request</source>
        <translation>das laufende Vantrel nimmt diese Anfrage nicht an</translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <translation>Start nicht möglich: %1</translation>
    </message>
    <message>
        <source>Vantrel is still at it (a disk can be slow to answer); Ctrl+C gives up</source>
        <translation>Vantrel ist noch dabei (ein Laufwerk kann langsam antworten); Strg+C gibt auf</translation>
    </message>
    <message>
        <source>cannot start: Vantrel is already running but does not answer</source>
        <translation>Start nicht möglich: Vantrel läuft schon, antwortet aber nicht</translation>
    </message>
    <message>
        <source>the running Vantrel ended the request without an answer</source>
        <translation>das laufende Vantrel hat die Anfrage ohne Antwort beendet</translation>
    </message>
    <message>
        <source>warning: cannot tell whether Vantrel is already running (%1)</source>
        <translation>Warnung: es lässt sich nicht feststellen, ob Vantrel schon läuft (%1)</translation>
    </message>
</context>
<context>
    <name>TrayHost</name>
    <message>
        <source>Click to show / Right-click for menu</source>
        <translation>Klick: anzeigen / Rechtsklick: Menü</translation>
    </message>
</context>
<context>
    <name>TrayPopup</name>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Configure</source>
        <translation>&amp;Einrichten</translation>
    </message>
</context>
</TS>
