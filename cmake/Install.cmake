# Where an install puts the game under its prefix (Debian's layout for games): the program in
# <prefix>/games, its content in <prefix>/share/games/tinderloft. The program finds its content
# from its own folder, so any prefix works without a setting.
set(TL_INSTALL_GAMESDIR games CACHE STRING "Folder of the program, relative to the prefix")
set(TL_INSTALL_CONTENTDIR share/games/tinderloft
    CACHE STRING "Folder of the game's content, relative to the prefix")
file(RELATIVE_PATH TL_CONTENT_FROM_PROGRAM /${TL_INSTALL_GAMESDIR} /${TL_INSTALL_CONTENTDIR})
