<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutBox</name>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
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
        <translation>2024 L’équipe de Vantrel</translation>
    </message>
    <message>
        <source>Licensed under GPL-3.0-or-later.</source>
        <translation>Sous licence GPL-3.0-or-later.</translation>
    </message>
    <message>
        <source>Direct access to up to 80 folder presets. Can be organized by directory structure or subject matter. Easily accessible from the system tray for instant access to your favorite Windows directories.</source>
        <translation>Accès direct à 80 dossiers favoris au plus, classés par arborescence ou par sujet. Toujours à portée de main dans la zone de notification, pour ouvrir vos dossiers préférés en un instant.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Error executing command.
Please sign on and retry.</source>
        <translation>Erreur lors de l’exécution de la commande.
Veuillez vous connecter et réessayer.</translation>
    </message>
</context>
<context>
    <name>BookmarkImport</name>
    <message>
        <source>; nothing was imported</source>
        <translation>&#xa0;; rien n’a été importé</translation>
    </message>
    <message>
        <source>no bookmarks to import: neither %1 nor %2 exists</source>
        <translation>aucun signet à importer&#xa0;: ni %1 ni %2 n’existe</translation>
    </message>
    <message>
        <source>%1: %2 (%3) was not imported: the settings cannot be saved</source>
        <translation>%1&#xa0;: %2 (%3) n’a pas été importé&#xa0;: les paramètres ne peuvent pas être enregistrés</translation>
    </message>
    <message>
        <source>not imported: %1 (%2)</source>
        <translation>non importé&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>no bookmark names a local folder; nothing was imported</source>
        <translation>aucun signet ne désigne un dossier local&#xa0;; rien n’a été importé</translation>
    </message>
    <message>
        <source>menu item %1 has no empty preset; nothing was imported</source>
        <translation>le menu %1 n’a aucun favori vide&#xa0;; rien n’a été importé</translation>
    </message>
    <message>
        <source>did not fit into menu item %1: %2 (%3)</source>
        <translation>n’a plus de place dans le menu %1&#xa0;: %2 (%3)</translation>
    </message>
    <message>
        <source>already in menu item %1: %2 (%3)</source>
        <translation>déjà dans le menu %1&#xa0;: %2 (%3)</translation>
    </message>
    <message>
        <source>%1 (%2) does not answer yet: it is imported when it answers</source>
        <translation>%1 (%2) ne répond pas encore&#xa0;: il sera importé dès qu’il répondra</translation>
    </message>
</context>
<context>
    <name>Bookmarks</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than 1 MiB</source>
        <translation>il dépasse 1 Mio</translation>
    </message>
    <message>
        <source>cannot understand %1: line %2 is not &quot;URI [label]&quot;</source>
        <translation>impossible de comprendre %1&#xa0;: la ligne %2 n’est pas de la forme «&#xa0;URI [nom]&#xa0;»</translation>
    </message>
    <message>
        <source>cannot understand %1: %2 at line %3</source>
        <translation>impossible de comprendre %1&#xa0;: %2 à la ligne %3</translation>
    </message>
    <message>
        <source>cannot understand %1: it is not an XBEL file</source>
        <translation>impossible de comprendre %1&#xa0;: ce n’est pas un fichier XBEL</translation>
    </message>
    <message>
        <source>cannot read the bookmarks: the system has no thread or memory to spare</source>
        <translation>impossible de lire les signets&#xa0;: le système n’a plus de thread ni de mémoire libre</translation>
    </message>
</context>
<context>
    <name>BrowseDialog</name>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Start in the tray with the window hidden, whatever &quot;Hide on Startup&quot; says; nothing when Vantrel runs already.</source>
        <translation>Démarrer dans la zone de notification, fenêtre masquée, quel que soit «&#xa0;Masquer au démarrage&#xa0;»&#xa0;; rien si Vantrel est déjà lancé.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>option inconnue «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>%1 (try &quot;vantrel --help&quot;)</source>
        <translation>%1 (voir «&#xa0;vantrel --help&#xa0;»)</translation>
    </message>
    <message>
        <source>Opens any of 80 favourite folders with one click from the system tray.
A later launch hands its request to the program already running.</source>
        <translation>Ouvre d’un clic, depuis la zone de notification, l’un de 80 dossiers favoris.
Un lancement ultérieur confie sa demande au programme déjà en cours.</translation>
    </message>
    <message>
        <source>Print this help and end.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Print the version and end.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>Show and raise the main window.</source>
        <translation>Afficher la fenêtre principale au premier plan.</translation>
    </message>
    <message>
        <source>Open the folder of a preset, from 1a to 10h.</source>
        <translation>Ouvrir le dossier d’un favori, de 1a à 10h.</translation>
    </message>
    <message>
        <source>Pop up the tray menu at the mouse pointer (X11; elsewhere show the quick-open window).</source>
        <translation>Ouvrir le menu de la zone de notification sous le pointeur (X11&#xa0;; ailleurs, la fenêtre d’ouverture rapide).</translation>
    </message>
    <message>
        <source>Show the quick-open window: type a few letters of a preset, then Enter.</source>
        <translation>Afficher la fenêtre d’ouverture rapide&#xa0;: tapez quelques lettres d’un favori, puis Entrée.</translation>
    </message>
    <message>
        <source>Fill the empty presets of menu item N (1 to 10) from the file manager&apos;s bookmarks.</source>
        <translation>Remplir les favoris vides du menu N (1 à 10) avec les signets du gestionnaire de fichiers.</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argument inattendu «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>give one of %1 and %2, once</source>
        <translation>donnez une seule des options %1 ou %2, et une seule fois</translation>
    </message>
    <message>
        <source>--open wants a preset from 1a to 10h, not &quot;%1&quot;</source>
        <translation>--open attend un favori de 1a à 10h, pas «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>--import-bookmarks wants a menu item from 1 to 10, not &quot;%1&quot;</source>
        <translation>--import-bookmarks attend un menu de 1 à 10, pas «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Folder Launcher</source>
        <extracomment>The menu entry&apos;s generic name, shown beside or under &quot;Vantrel&quot; in some menus.</extracomment>
        <translation>Accès rapide aux dossiers</translation>
    </message>
    <message>
        <source>Open any of 80 favourite folders with one click from the system tray</source>
        <extracomment>The menu entry&apos;s comment (a tooltip in menus) and the software centre&apos;s one-line summary.</extracomment>
        <translation>Ouvrir d’un clic l’un de vos 80 dossiers favoris depuis la zone de notification</translation>
    </message>
    <message>
        <source>folders;favorites;favourites;bookmarks;places;tray;</source>
        <extracomment>Words a launcher&apos;s search finds the program by, each followed by a semicolon, no space around them: the words people type in your language, not a translation word for word.</extracomment>
        <translation>dossiers;favoris;signets;emplacements;zone de notification;</translation>
    </message>
    <message>
        <source>Show Window</source>
        <extracomment>An action on a launcher&apos;s right-click menu of the entry.</extracomment>
        <translation>Afficher la fenêtre</translation>
    </message>
    <message>
        <source>Quick Open</source>
        <extracomment>An action on a launcher&apos;s right-click menu of the entry: the quick-open window.</extracomment>
        <translation>Ouverture rapide</translation>
    </message>
    <message>
        <source>Tray Menu</source>
        <extracomment>An action on a launcher&apos;s right-click menu of the entry: pops up the tray menu.</extracomment>
        <translation>Menu de la zone de notification</translation>
    </message>
    <message>
        <source>Vantrel lives in the system tray and opens any of 80 favourite folders with one click. The folders sit in 10 named groups of 8: the main window shows one group as a column of buttons, and the tray menu offers every folder at once.</source>
        <extracomment>The software centre&apos;s description, first paragraph.</extracomment>
        <translation>Vantrel se loge dans la zone de notification et ouvre d’un clic l’un de vos 80 dossiers favoris. Les dossiers sont rangés en 10 menus nommés de 8&#xa0;: la fenêtre principale montre un menu en une colonne de boutons, et le menu de la zone de notification propose tous les dossiers à la fois.</translation>
    </message>
    <message>
        <source>A left click on a button opens its folder in your file manager; a right click picks the folder and names the button.</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Un clic gauche sur un bouton ouvre son dossier dans votre gestionnaire de fichiers&#xa0;; un clic droit choisit le dossier et nomme le bouton.</translation>
    </message>
    <message>
        <source>Fill a group from your file manager&apos;s bookmarks (GTK and KDE).</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Remplir un menu avec les signets de votre gestionnaire de fichiers (GTK et KDE).</translation>
    </message>
    <message>
        <source>Runs on panels that host tray icons over the session bus (KDE Plasma, GNOME with the AppIndicator extension, the Xfce panel, waybar) and on classic X11 trays.</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Fonctionne avec les tableaux de bord qui accueillent les icônes de notification par le bus de session (KDE Plasma, GNOME avec l’extension AppIndicator, le tableau de bord de Xfce, waybar) et avec les zones de notification X11 classiques.</translation>
    </message>
    <message>
        <source>Open a folder from the command line or a keyboard shortcut: vantrel --open 2c.</source>
        <extracomment>The software centre&apos;s description, a point of its list.</extracomment>
        <translation>Ouvrir un dossier depuis la ligne de commande ou un raccourci clavier&#xa0;: vantrel --open 2c.</translation>
    </message>
    <message>
        <source>The main window with a group of eight folders</source>
        <extracomment>The caption of the software centre&apos;s picture of the program.</extracomment>
        <translation>La fenêtre principale avec un menu de huit dossiers</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>no graphical display (DISPLAY %1 refuses: %2)</source>
        <translation>pas d’affichage graphique (DISPLAY %1 refuse&#xa0;: %2)</translation>
    </message>
    <message>
        <source>no graphical display (DISPLAY is not set)</source>
        <translation>pas d’affichage graphique (DISPLAY n’est pas défini)</translation>
    </message>
    <message>
        <source>no graphical display (nothing answers on DISPLAY %1)</source>
        <translation>pas d’affichage graphique (rien ne répond sur DISPLAY %1)</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <source>%1  (not answering)</source>
        <translation>%1  (ne répond pas)</translation>
    </message>
</context>
<context>
    <name>FolderOpen</name>
    <message>
        <source>Error executing command.</source>
        <translation>Erreur lors de l’exécution de la commande.</translation>
    </message>
</context>
<context>
    <name>FolderPages</name>
    <message>
        <source>Click to Open Folder / Right-click to Select Folder</source>
        <translation>Clic&#xa0;: ouvrir le dossier / Clic droit&#xa0;: choisir le dossier</translation>
    </message>
    <message>
        <source>Empty preset %1</source>
        <translation>Favori vide %1</translation>
    </message>
    <message>
        <source>Menu item %1</source>
        <translation>Menu %1</translation>
    </message>
</context>
<context>
    <name>FolderPresetDialog</name>
    <message>
        <source>Choose Directory</source>
        <translation>Choisir le dossier</translation>
    </message>
    <message>
        <source>Browse Folder:</source>
        <translation>Parcourir&#xa0;:</translation>
    </message>
    <message>
        <source>- AND -</source>
        <translation>- ET -</translation>
    </message>
    <message>
        <source>Name Button:</source>
        <translation>Nom du bouton&#xa0;:</translation>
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
        <translation>Vantrel vous donne un accès direct à 80 dossiers favoris au plus, classés par arborescence ou par sujet. Les dossiers les plus utilisés sont regroupés en menus, à portée de main dans la zone de notification. Groupez-les par dossier parent et sous-dossiers, ou par sujets comme «&#xa0;Mes pages web&#xa0;», «&#xa0;Sons&#xa0;» ou «&#xa0;Documents&#xa0;».</translation>
    </message>
    <message>
        <source>Vantrel changes the way you move through your folders: instead of searching the folder tree again and again, you reach any folder on your disk with a single mouse click. The links below explain how to set it up and use it.</source>
        <translation>Vantrel change votre façon de parcourir vos dossiers&#xa0;: au lieu de fouiller sans cesse l’arborescence, vous atteignez n’importe quel dossier d’un seul clic. Les liens ci-dessous expliquent comment le régler et l’utiliser.</translation>
    </message>
    <message>
        <source>Using Vantrel</source>
        <translation>Utiliser Vantrel</translation>
    </message>
    <message>
        <source>Find a Preset by Typing</source>
        <translation>Trouver un favori en tapant</translation>
    </message>
    <message>
        <source>Press Ctrl+F in the main window, or run &quot;vantrel --find&quot;: type a few letters of a preset&apos;s caption, its menu item or its folder, then press Enter to open the folder.</source>
        <translation>Appuyez sur Ctrl+F dans la fenêtre principale, ou lancez «&#xa0;vantrel --find&#xa0;»&#xa0;: tapez quelques lettres du nom d’un favori, de son menu ou de son dossier, puis appuyez sur Entrée pour ouvrir le dossier.</translation>
    </message>
    <message>
        <source>Vantrel Menu Items</source>
        <translation>Les menus de Vantrel</translation>
    </message>
    <message>
        <source>Menu Items</source>
        <translation>Menus</translation>
    </message>
    <message>
        <source>Add/Modify Menu Item</source>
        <translation>Ajouter/modifier un menu</translation>
    </message>
    <message>
        <source>Use Add/Modify to add menu items when you first set Vantrel up, or to rename an existing menu item while keeping its folder settings.</source>
        <translation>«&#xa0;Ajouter/Modifier&#xa0;» crée les menus lors de la première mise en place, ou renomme un menu sans toucher à ses dossiers.</translation>
    </message>
    <message>
        <source>Replace Menu Item</source>
        <translation>Remplacer un menu</translation>
    </message>
    <message>
        <source>Replace works like Add/Modify, but it also clears all eight button settings of the chosen menu item.</source>
        <translation>«&#xa0;Remplacer&#xa0;» agit comme «&#xa0;Ajouter/Modifier&#xa0;», mais efface en plus les huit boutons du menu choisi.</translation>
    </message>
    <message>
        <source>Configure Folders</source>
        <translation>Configurer les dossiers</translation>
    </message>
    <message>
        <source>Once a menu item exists, choose it under Configure Folders to turn to its page, then set the folder of each of its eight buttons there.</source>
        <translation>Une fois un menu créé, choisissez-le sous «&#xa0;Configurer les dossiers&#xa0;» pour afficher sa page, puis réglez-y le dossier de chacun de ses huit boutons.</translation>
    </message>
    <message>
        <source>Hide on Startup</source>
        <translation>Masquer au démarrage</translation>
    </message>
    <message>
        <source>Tick Hide on Startup to start Vantrel with its main window hidden.</source>
        <translation>Cochez «&#xa0;Masquer au démarrage&#xa0;» pour lancer Vantrel sans sa fenêtre.</translation>
    </message>
    <message>
        <source>System Tray</source>
        <translation>Zone de notification</translation>
    </message>
    <message>
        <source>Once your menu items are set up, a right click on the Vantrel icon in the system tray pops up a menu with instant access to all your folder presets.</source>
        <translation>Vos menus une fois prêts, un clic droit sur l’icône de Vantrel dans la zone de notification ouvre un menu qui donne accès à tous vos dossiers.</translation>
    </message>
    <message>
        <source>Name a menu item after part of a folder path or after its subject, for example &quot;wavs/mp3/movies&quot; or &quot;My Web Pages&quot;.</source>
        <translation>Nommez un menu d’après une partie d’un chemin ou d’après son sujet, par exemple «&#xa0;wavs/mp3/films&#xa0;» ou «&#xa0;Mes pages web&#xa0;».</translation>
    </message>
    <message>
        <source>Browse for a folder and then shorten its path in the text box, or simply type a name of your own into the text box.</source>
        <translation>Choisissez un dossier puis raccourcissez son chemin dans la zone de texte, ou tapez-y simplement un nom de votre choix.</translation>
    </message>
    <message>
        <source>NOTE: browsing in the folder list only helps you name the menu item. The folders of its buttons are set with the Configure Folders command.</source>
        <translation>REMARQUE&#xa0;: la liste des dossiers sert ici seulement à nommer le menu. Les dossiers de ses boutons se règlent avec «&#xa0;Configurer les dossiers&#xa0;».</translation>
    </message>
    <message>
        <source>IMPORTANT: </source>
        <translation>IMPORTANT&#xa0;:</translation>
    </message>
    <message>
        <source>                        When you name a menu item after a path, use only a short part of it, such as &quot;docs/letters&quot;, so that your menu items stay short and easy to read.</source>
        <translation>                        Si vous nommez un menu d’après un chemin, n’en gardez qu’une courte partie, comme «&#xa0;docs/lettres&#xa0;», pour que vos menus restent courts et lisibles.</translation>
    </message>
    <message>
        <source>Each menu item holds eight folder presets. Right-click a button to set its folder; left-click it to open the folder.</source>
        <translation>Chaque menu contient huit dossiers favoris. Un clic droit sur un bouton règle son dossier&#xa0;; un clic gauche l’ouvre.</translation>
    </message>
    <message>
        <source>First browse for the folder in the folder list. Its path appears above the list and in the text box below.</source>
        <translation>Cherchez d’abord le dossier dans la liste. Son chemin s’affiche au-dessus de la liste et dans la zone de texte.</translation>
    </message>
    <message>
        <source>Then edit the text in the text box and press OK: it becomes the caption of the button on the main window.</source>
        <translation>Modifiez ensuite le texte et appuyez sur OK&#xa0;: il devient le libellé du bouton dans la fenêtre principale.</translation>
    </message>
    <message>
        <source>System Tray Popup Menu</source>
        <translation>Le menu de la zone de notification</translation>
    </message>
    <message>
        <source>A left click on the tray icon shows Vantrel on the desktop; a right click pops up this menu, giving direct access to all your folder presets.</source>
        <translation>Un clic gauche sur l’icône affiche Vantrel sur le bureau&#xa0;; un clic droit ouvre ce menu, qui donne un accès direct à tous vos dossiers favoris.</translation>
    </message>
    <message>
        <source>Without a mouse, reach a button with Tab and press the Menu key or Shift+F10: it opens the same window as a right click.</source>
        <translation>Sans souris, atteignez un bouton avec la touche Tab, puis appuyez sur la touche Menu ou sur Maj+F10&#xa0;: cela ouvre la même fenêtre qu’un clic droit.</translation>
    </message>
</context>
<context>
    <name>HelpPictures</name>
    <message>
        <source>My Web Pages</source>
        <translation>Mes pages web</translation>
    </message>
    <message>
        <source>My Documents</source>
        <translation>Mes documents</translation>
    </message>
    <message>
        <source>Web Pages</source>
        <translation>Pages web</translation>
    </message>
    <message>
        <source>Document Folders</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Sons</translation>
    </message>
    <message>
        <source>Letters</source>
        <translation>Lettres</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Factures</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>Manuals</source>
        <translation>Manuels</translation>
    </message>
    <message>
        <source>Recipes</source>
        <translation>Recettes</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Vantrel Help</source>
        <translation>Aide de Vantrel</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Retour</translation>
    </message>
</context>
<context>
    <name>HideBar</name>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Close Program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Masquer</translation>
    </message>
    <message>
        <source>Minimize to System Tray</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>&amp;Add/Modify Menu Item</source>
        <translation>&amp;Ajouter/modifier un menu</translation>
    </message>
    <message>
        <source>&amp;Replace Menu Item</source>
        <translation>&amp;Remplacer un menu</translation>
    </message>
    <message>
        <source>&amp;Configure Folders</source>
        <translation>&amp;Configurer les dossiers</translation>
    </message>
    <message>
        <source>&amp;Hide on Startup</source>
        <translation>&amp;Masquer au démarrage</translation>
    </message>
    <message>
        <source>Start at &amp;Login</source>
        <translation>&amp;Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>H&amp;elp</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;About Vantrel</source>
        <translation>À &amp;propos de Vantrel</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Error executing command.</source>
        <translation>Erreur lors de l’exécution de la commande.</translation>
    </message>
</context>
<context>
    <name>MenuCaptionDialog</name>
    <message>
        <source>Add New or Modify Menu Item</source>
        <translation>Ajouter ou modifier un menu</translation>
    </message>
    <message>
        <source>Browse for Path:</source>
        <translation>Parcourir&#xa0;:</translation>
    </message>
    <message>
        <source>- AND / OR -</source>
        <translation>- ET / OU -</translation>
    </message>
    <message>
        <source>Create Custom Name:</source>
        <translation>Nom personnalisé&#xa0;:</translation>
    </message>
</context>
<context>
    <name>MenuNameDialog</name>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nommer</translation>
    </message>
    <message>
        <source>Too many characters in menu caption. Please modify.</source>
        <translation>Trop de caractères dans le nom du menu. Veuillez le modifier.</translation>
    </message>
</context>
<context>
    <name>OpenFailures</name>
    <message numerus="yes">
        <source>(%n folders could not be opened)</source>
        <translation>
            <numerusform>(%n dossier n’a pas pu être ouvert)</numerusform>
            <numerusform>(%n dossiers n’ont pas pu être ouverts)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PathLabel</name>
    <message>
        <source>%1 (not there now)</source>
        <translation>%1 (absent pour le moment)</translation>
    </message>
</context>
<context>
    <name>PresetListModel</name>
    <message>
        <source>%1, in %2</source>
        <extracomment>How a screen reader names a row of the quick-open list: the preset&apos;s caption, then its menu item&apos;s.</extracomment>
        <translation>%1, dans %2</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>option inconnue «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>options inconnues&#xa0;: %1</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>valeur manquante après «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>valeur inattendue après «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Utilisation&#xa0;: %1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options&#xa0;:</translation>
    </message>
</context>
<context>
    <name>QuickOpenWindow</name>
    <message>
        <source>Quick Open</source>
        <translation>Ouverture rapide</translation>
    </message>
    <message>
        <source>Type part of a caption, menu item or folder</source>
        <translation>Tapez une partie d’un nom, d’un menu ou d’un dossier</translation>
    </message>
    <message>
        <source>Find a preset</source>
        <translation>Rechercher un favori</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>No preset has a folder yet.</source>
        <translation>Aucun favori n’a encore de dossier.</translation>
    </message>
    <message>
        <source>No preset matches.</source>
        <translation>Aucun favori ne correspond.</translation>
    </message>
</context>
<context>
    <name>RemoteCommands</name>
    <message>
        <source>Vantrel has a dialog or a menu open; nothing was done. Close it and try again.</source>
        <translation>Un dialogue ou un menu de Vantrel est ouvert&#xa0;; rien n’a été fait. Fermez-le et réessayez.</translation>
    </message>
    <message>
        <source>Error executing command.</source>
        <translation>Erreur lors de l’exécution de la commande.</translation>
    </message>
    <message>
        <source>preset %1 has no folder</source>
        <translation>le favori %1 n’a pas de dossier</translation>
    </message>
</context>
<context>
    <name>ReplaceMenuDialog</name>
    <message>
        <source>Replace Menu Item</source>
        <translation>Remplacer un menu</translation>
    </message>
    <message>
        <source>Browse for Path:</source>
        <translation>Parcourir&#xa0;:</translation>
    </message>
    <message>
        <source>- AND / OR -</source>
        <translation>- ET / OU -</translation>
    </message>
    <message>
        <source>Create Custom Name:</source>
        <translation>Nom personnalisé&#xa0;:</translation>
    </message>
    <message>
        <source>CAUTION: Using &quot;Replace&quot; will clear all existing button settings for the selected menu item.  Use &quot;Add/Modify&quot; to change caption and retain settings.</source>
        <translation>ATTENTION&#xa0;: «&#xa0;Remplacer&#xa0;» efface tous les boutons du menu choisi.  «&#xa0;Ajouter/Modifier&#xa0;» change le nom et garde les boutons.</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>too many launches already wait for the same request (%1); this one gives up</source>
        <translation>trop de lancements attendent déjà la même demande (%1)&#xa0;; celui-ci abandonne</translation>
    </message>
    <message>
        <source>Vantrel ended before it was done</source>
        <translation>Vantrel s’est arrêté avant d’avoir fini</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>cannot start: another Vantrel uses these settings (%1)</source>
        <translation>démarrage impossible&#xa0;: un autre Vantrel utilise ces paramètres (%1)</translation>
    </message>
    <message>
        <source>the running Vantrel does not take this request</source>
        <translation>le Vantrel en cours n’accepte pas cette demande</translation>
    </message>
    <message>
        <source>cannot start: %1</source>
        <translation>démarrage impossible&#xa0;: %1</translation>
    </message>
    <message>
        <source>Vantrel is still at it (a disk can be slow to answer); Ctrl+C gives up</source>
        <translation>Vantrel y travaille encore (un disque peut tarder à répondre)&#xa0;; Ctrl+C abandonne</translation>
    </message>
    <message>
        <source>cannot start: Vantrel is already running but does not answer</source>
        <translation>démarrage impossible&#xa0;: Vantrel est déjà lancé mais ne répond pas</translation>
    </message>
    <message>
        <source>the running Vantrel ended the request without an answer</source>
        <translation>le Vantrel en cours a terminé la demande sans répondre</translation>
    </message>
    <message>
        <source>warning: cannot tell whether Vantrel is already running (%1)</source>
        <translation>avertissement&#xa0;: impossible de savoir si Vantrel est déjà lancé (%1)</translation>
    </message>
</context>
<context>
    <name>TrayHost</name>
    <message>
        <source>Click to show / Right-click for menu</source>
        <translation>Clic&#xa0;: afficher / Clic droit&#xa0;: menu</translation>
    </message>
</context>
<context>
    <name>TrayPopup</name>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Configure</source>
        <translation>&amp;Configurer</translation>
    </message>
</context>
</TS>
