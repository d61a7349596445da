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
        <source>Direct access to up to 80 folder presets. Can be organized by directory structure or subject matter. Easily accessible from the system tray for instant access to your favorite Windows directories.</source>
        <translation>Direkter Zugriff auf bis zu 80 Ordnervorgaben, geordnet nach Ordnerstruktur oder Thema. Aus der Kontrollleiste jederzeit erreichbar, für sofortigen Zugriff auf Ihre Lieblingsordner.</translation>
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
        <translation>; nichts wurde übernommen</translation>
    </message>
    <message>
        <source>no bookmarks to import: neither %1 nor %2 exists</source>
        <translation>keine Lesezeichen zu übernehmen: weder %1 noch %2 ist vorhanden</translation>
    </message>
    <message>
        <source>%1: %2 (%3) was not imported: the settings cannot be saved</source>
        <translation>%1: %2 (%3) wurde nicht übernommen: die Einstellungen lassen sich nicht speichern</translation>
    </message>
    <message>
        <source>not imported: %1 (%2)</source>
        <translation>nicht übernommen: %1 (%2)</translation>
    </message>
    <message>
        <source>no bookmark names a local folder; nothing was imported</source>
        <translation>kein Lesezeichen nennt einen lokalen Ordner; nichts wurde übernommen</translation>
    </message>
    <message>
        <source>menu item %1 has no empty preset; nothing was imported</source>
        <translation>Menüeintrag %1 hat keine leere Ordnervorgabe; nichts wurde übernommen</translation>
    </message>
    <message>
        <source>did not fit into menu item %1: %2 (%3)</source>
        <translation>passte nicht mehr in Menüeintrag %1: %2 (%3)</translation>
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
        <translation>die Lesezeichen lassen sich nicht lesen: das System hat keinen Thread und keinen Speicher frei</translation>
    </message>
</context>
<context>
    <name>BrowseDialog</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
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
        <translation>Die leeren Ordnervorgaben von Menüeintrag N (1 bis 10) mit den Lesezeichen der Dateiverwaltung füllen.</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>give one of %1 and %2, once</source>
        <translation>genau eine von %1 und %2 angeben, einmal</translation>
    </message>
    <message>
        <source>--open wants a preset from 1a to 10h, not &quot;%1&quot;</source>
        <translation>--open braucht eine Ordnervorgabe von 1a bis 10h, nicht „%1“</translation>
    </message>
    <message>
        <source>--import-bookmarks wants a menu item from 1 to 10, not &quot;%1&quot;</source>
        <translation>--import-bookmarks braucht einen Menüeintrag von 1 bis 10, nicht „%1“</translation>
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
        <translation>Klicken: Ordner öffnen / Rechtsklick: Ordner wählen</translation>
    </message>
    <message>
        <source>Empty preset %1</source>
        <translation>Leere Vorgabe %1</translation>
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
        <translation>Ordner suchen:</translation>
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
        <translation>Vantrel bietet direkten Zugriff auf bis zu 80 Ordnervorgaben, geordnet nach Ordnerstruktur oder nach Thema. Die meistbenutzten Ordner liegen in Menüs, die im Systemabschnitt der Kontrollleiste griffbereit sind. Gruppieren Sie sie nach einem Ordner und seinen Unterordnern oder nach Themen wie „Meine Webseiten“, „Klänge“ oder „Dokumente“.</translation>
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
        <source>Vantrel Menu Items</source>
        <translation>Vantrel-Menüeinträge</translation>
    </message>
    <message>
        <source>Menu Items</source>
        <translation>Menüeinträge</translation>
    </message>
    <message>
        <source>Add/Modify Menu Item</source>
        <translation>Menüeintrag hinzufügen/ändern</translation>
    </message>
    <message>
        <source>Use Add/Modify to add menu items when you first set Vantrel up, or to rename an existing menu item while keeping its folder settings.</source>
        <translation>Mit „Hinzufügen/Ändern“ legen Sie beim Einrichten Menüeinträge an oder benennen einen Menüeintrag um, ohne seine Ordner zu verlieren.</translation>
    </message>
    <message>
        <source>Replace Menu Item</source>
        <translation>Menüeintrag ersetzen</translation>
    </message>
    <message>
        <source>Replace works like Add/Modify, but it also clears all eight button settings of the chosen menu item.</source>
        <translation>„Ersetzen“ wirkt wie „Hinzufügen/Ändern“, löscht aber zudem alle acht Schaltflächen des gewählten Menüeintrags.</translation>
    </message>
    <message>
        <source>Configure Folders</source>
        <translation>Ordner einrichten</translation>
    </message>
    <message>
        <source>Once a menu item exists, choose it under Configure Folders to turn to its page, then set the folder of each of its eight buttons there.</source>
        <translation>Wählen Sie einen Menüeintrag unter „Ordner einrichten“, um seine Seite zu zeigen, und legen Sie dort den Ordner jeder seiner acht Schaltflächen fest.</translation>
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
        <translation>Kontrollleiste</translation>
    </message>
    <message>
        <source>Once your menu items are set up, a right click on the Vantrel icon in the system tray pops up a menu with instant access to all your folder presets.</source>
        <translation>Sind Ihre Menüeinträge eingerichtet, öffnet ein Rechtsklick auf das Vantrel-Symbol in der Kontrollleiste ein Menü mit allen Ordnervorgaben.</translation>
    </message>
    <message>
        <source>Name a menu item after part of a folder path or after its subject, for example &quot;wavs/mp3/movies&quot; or &quot;My Web Pages&quot;.</source>
        <translation>Benennen Sie einen Menüeintrag nach einem Teil eines Pfads oder nach seinem Thema, etwa „wavs/mp3/filme“ oder „Meine Webseiten“.</translation>
    </message>
    <message>
        <source>Browse for a folder and then shorten its path in the text box, or simply type a name of your own into the text box.</source>
        <translation>Suchen Sie einen Ordner und kürzen Sie dann seinen Pfad im Textfeld, oder tippen Sie einfach einen eigenen Namen ein.</translation>
    </message>
    <message>
        <source>NOTE: browsing in the folder list only helps you name the menu item. The folders of its buttons are set with the Configure Folders command.</source>
        <translation>HINWEIS: Die Ordnerliste hilft hier nur beim Benennen des Menüeintrags. Die Ordner seiner Schaltflächen legen Sie mit „Ordner einrichten“ fest.</translation>
    </message>
    <message>
        <source>IMPORTANT: </source>
        <translation>WICHTIG: </translation>
    </message>
    <message>
        <source>                        When you name a menu item after a path, use only a short part of it, such as &quot;docs/letters&quot;, so that your menu items stay short and easy to read.</source>
        <translation>                        Benennen Sie einen Menüeintrag nach einem Pfad, nehmen Sie nur einen kurzen Teil davon, etwa „doku/briefe“, damit Ihre Menüeinträge kurz und gut lesbar bleiben.</translation>
    </message>
    <message>
        <source>Each menu item holds eight folder presets. Right-click a button to set its folder; left-click it to open the folder.</source>
        <translation>Jeder Menüeintrag hat acht Ordnervorgaben. Rechtsklick auf eine Schaltfläche legt ihren Ordner fest, Linksklick öffnet ihn.</translation>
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
        <translation>Das Menü der Kontrollleiste</translation>
    </message>
    <message>
        <source>A left click on the tray icon shows Vantrel on the desktop; a right click pops up this menu, giving direct access to all your folder presets.</source>
        <translation>Ein Linksklick auf das Symbol zeigt Vantrel auf dem Bildschirm, ein Rechtsklick öffnet dieses Menü mit direktem Zugriff auf alle Ordnervorgaben.</translation>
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
        <translation>Klänge</translation>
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
        <translation>In die Kontrollleiste verkleinern</translation>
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
        <translation>Menüeintrag &amp;hinzufügen/ändern</translation>
    </message>
    <message>
        <source>&amp;Replace Menu Item</source>
        <translation>Menüeintrag &amp;ersetzen</translation>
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
        <translation>Menüeintrag hinzufügen oder ändern</translation>
    </message>
    <message>
        <source>Browse for Path:</source>
        <translation>Pfad suchen:</translation>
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
        <translation>Zu viele Zeichen im Menünamen. Bitte ändern.</translation>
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
    <name>QuickOpenWindow</name>
    <message>
        <source>Quick Open</source>
        <translation>Schnellöffnen</translation>
    </message>
    <message>
        <source>Type part of a caption, menu item or folder</source>
        <translation>Teil eines Namens, Menüeintrags oder Ordners eingeben</translation>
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
</context>
<context>
    <name>ReplaceMenuDialog</name>
    <message>
        <source>Replace Menu Item</source>
        <translation>Menüeintrag ersetzen</translation>
    </message>
    <message>
        <source>Browse for Path:</source>
        <translation>Pfad suchen:</translation>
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
        <translation>ACHTUNG: „Ersetzen“ löscht alle Schaltflächen des gewählten Menüeintrags.  „Hinzufügen/Ändern“ ändert nur den Namen und behält sie.</translation>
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
        <translation>Klicken: anzeigen / Rechtsklick: Menü</translation>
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
