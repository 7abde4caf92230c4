(setq s "1 ") (repeat 22 (setq s (strcat s s))) (read s)
