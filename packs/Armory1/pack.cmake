scuffler_pack(Armory1 pk3)
