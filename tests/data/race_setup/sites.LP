0HEADER LOSPLAATSEN 2024
10471BOURGES                                 +470449.10+022348.20
10123NOYON                                   +493449.00+025959.00
11234CHÂTEAUROUX                             +464836.00+014131.00
1999 KORT
9EINDE
